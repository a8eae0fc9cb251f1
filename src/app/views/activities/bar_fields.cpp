#include "app/views/activities/bar_fields.h"

#include "app/views/activities/parts.h"
#include "app/views/common/add_bar.h"

namespace vosa::app::activities {
namespace {

constexpr double kTextSize = 24;
constexpr double kMaskPad = 10;

widgets::CursorField::Options optionsOf(const BarField& field) {
    return {.ident = field.placeholder,
            .background = make<scene::Node>("field box", Size{field.width, AddBar::kHeight}),
            .font = fonts().helvetica_light,
            .fontsize = kTextSize,
            .textpad = kEdgeMargin + field.extraPad,
            .maskpad = kMaskPad,
            .placeholder = field.placeholder};
}

} // namespace

std::shared_ptr<widgets::Input> makeLineField(const BarField& field) {
    const auto input = make<widgets::Input>(optionsOf(field));
    input->textLimit = field.textLimit;
    return input;
}

std::shared_ptr<widgets::InputLimit> makeParagraphField(const BarField& field) {
    const auto input = make<widgets::InputLimit>(optionsOf(field));
    input->textLimit = field.textLimit;
    input->textWrapper->position.x = -field.extraPad;

    // The window keeps a first line above its middle, to have room for a second. A single one is to be level with the
    // bar's button.
    input->postStep = [&input = *input] {
        const bool isOneLine = input.textCont->contentsize.height < AddBar::kHeight;
        input.mask->position.y = isOneLine ? -input.textCont->y() : 0;
    };
    return input;
}

} // namespace vosa::app::activities
