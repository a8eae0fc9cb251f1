/*
 * Moves the bar between the bottom of the screen and its raised place, and swaps the icon on its
 * button. Both moves go through `move`, which marks the bar as moving until it arrives, then tells
 * the caller and runs the action that `whenStill` has kept.
 */
#include "app/views/common/add_bar.h"

#include "scene/rectangle.h"

namespace vosa::app {
namespace {

constexpr const char* kPlusIcon = "paw/plusbtn.png";
constexpr double kIconScale = 0.5;

constexpr Duration kMoveTime = 250ms;
constexpr Duration kRiseDelay = 250ms; // the keyboard comes first
constexpr Duration kFallDelay = 50ms;

} // namespace

// This is the bar's centre: on a dense screen its top edge lies at mid-screen, elsewhere its
// middle does.
double AddBar::usualRaisedY() {
    return widgets::isDenseScreen() ? kHeight / 2 : 0;
}

AddBar::AddBar(const Look& look)
    : Node("addbar", {screenWidth(), kHeight}), button(make<widgets::Button>(kPlusIcon)),
      raisedY_(look.raisedY), icons_{make<scene::Image>(kPlusIcon), make<scene::Image>("paw/removebtn.png"),
                                     make<scene::Image>("paw/okbtn.png")} {
    setBottom(screenBottom());
    add<scene::Rectangle>(Size(size), kPlum);
    if (look.beneath == Beneath::panel)
        add<scene::Rectangle>(Size{screenWidth(), screenHeight() / 2}, kPlum)->setTop(kHeight / 2);
    else
        add<scene::Image>("paw/slotshadow.png")->setTop(kHeight / 2);

    button->identifier = "addBtn";
    button->setScale(kIconScale);
    button->setRight(screenRight() - look.iconMargin);
    add(button);
}

void AddBar::rise(Callback<void()> arrived) {
    move(raisedY_, kRiseDelay, std::move(arrived));
}

void AddBar::fall(Callback<void()> arrived) {
    move(screenBottom() - kHeight / 2, kFallDelay, std::move(arrived));
}

void AddBar::move(double y, Duration delay, Callback<void()> arrived) {
    const auto finish = [this, arrived] {
        // Cleared first, so that a `whenStill` from within `arrived` runs at once.
        moving_ = false;
        arrived();
        // Taken out before it runs, so it runs once only and may leave another to wait.
        std::exchange(waiting_, nullptr)();
    };
    moving_ = true;
    anim.stop();
    anim.animate({to(position.y, y)}, {.time = kMoveTime, .ease = inOutQuad, .start = delay, .onComplete = finish});
}

void AddBar::whenStill(Callback<void()> action) {
    if (moving_)
        waiting_ = std::move(action);
    else
        action();
}

void AddBar::showIcon(Icon icon) {
    // The pictures are stored in the order of `Icon`, and the two must be kept in step.
    button->setPicture(*icons_[static_cast<std::size_t>(icon)]);
}

// Backspace on one character leaves nothing, so it gives false. With an empty field, "a" gives
// true, while Enter or a key without text gives false.
bool hasTextAfter(std::string_view text, const host::KeyEvent& key) {
    if (key.code == host::KeyEvent::kBackspace)
        return utf8::length(text) > 1;
    return !text.empty() || (key.code != host::KeyEvent::kEnter && !key.text.empty());
}

} // namespace vosa::app
