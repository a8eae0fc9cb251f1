/*
 * Sets up an OptionList with the cancelling title appended, so that it becomes the last, orange
 * row.
 */
#include "widgets/dialogs/multi_choice_alert.h"

namespace vosa::widgets {
namespace {

constexpr double kTextMargin = 5;
constexpr double kDrop = 45;

std::vector<std::string> withCancel(std::vector<std::string> titles, const std::string& cancel) {
    titles.push_back(cancel);
    return titles;
}

} // namespace

MultiChoiceAlert::MultiChoiceAlert(const Options& options)
    : OptionList(options.message, withCancel(options.options, options.cancel),
                 {.rowColor = options.color, .rowTextWidth = kMessageWidth, .textMargin = kTextMargin}, options.font) {
    const auto rows = static_cast<double>(options.options.size() + 1);
    // The box carries its rows below it, so its own centre lies above the middle: a box of 100
    // with four rows gives 45 - (100 + 340) / 2 = -175.
    alertbox_->position.y = kDrop - (alertbox_->height() + rows * kRowHeight) / 2;
}

} // namespace vosa::widgets
