#include "widgets/controls/tick.h"

namespace vosa::widgets {
namespace {

constexpr Size kDiscSize{45, 46};

} // namespace

Tick::Tick(Options options)
    : ToggleButton({kEmptyTick, "content/toggleDone_yes.png"}, options.done, options.allow),
      userColor(addAt(0, scene::make<scene::Circle>("user color", kDiscSize))), ownColor_(options.ownColor),
      modifiedBy_(std::move(options.modifiedBy)) {
    if (!options.allow)
        userColor->alpha = kForbiddenAlpha;
    showColor(modifiedBy_().color);
}

void Tick::changeStatus(bool done) {
    setStatus(done);
    showColor(modifiedBy_().color);
}

bool Tick::acceptsTap(const Button&) const {
    return !status() || modifiedBy_().isMe;
}

void Tick::flip() {
    ToggleButton::flip();
    showColor(ownColor_);
}

void Tick::showColor(std::optional<Color> color) {
    userColor->color = color.value_or(kWhite);
    userColor->visible = status();
}

} // namespace vosa::widgets
