#pragma once

#include "widgets/dialogs/option_list.h"

namespace vosa::widgets {

// Somebody's request for rights: a row for each right that can be granted, and the refusal last.
class RightsAlert final : public OptionList {
public:
    struct Options {
        std::string message;
        std::vector<std::string> options; // the refusal included
    };

    explicit RightsAlert(const Options& options)
        : OptionList(options.message, options.options,
                     {.rowColor = kGreen, .rowTextWidth = kRowTextWidth, .textMargin = 0}) {
        alertbox_->position.y = kBoxY;
    }

private:
    static constexpr double kRowTextWidth = 270;
    static constexpr double kBoxY = -128;
};

} // namespace vosa::widgets
