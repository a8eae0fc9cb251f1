/*
 * Sets up three round buttons that fade in and out together, and a title picture that can be
 * replaced at any step. isUp_ tells whether appear or disappear came last, and the activation hook
 * relies on it to keep the buttons without input in between.
 */
#include "app/views/map/editor_buttons.h"

#include "app/views/map/map_form.h"
#include "app/views/map/pin_pictures.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

constexpr Color kYellow = rgb(0xF9DC00);
constexpr Duration kFadeOutTime = 200ms;

// From the centre to the outer buttons, in their radii.
constexpr double kSpreadOfTwo = 1.5;
constexpr double kSpreadOfThree = 2.5;

constexpr double kTitleWidth = 800;
constexpr double kTitleSize = 60;
constexpr double kTitleScale = 0.5;
constexpr double kTitleY = -100;

} // namespace

EditorButtons::EditorButtons()
    : Node("editor buttons"), nextStep(addButton(translations().forward, kGreen)),
      cancelEdit(addButton(translations().cancel, kYellow)), removeEdit(addButton(translations().delete_, kOrange)) {
    position.y = screenHeight() / 3;
    visible = false;
    postActivate = [this] {
        if (!isUp_)
            deactivate();
    };
}

std::shared_ptr<widgets::CircleButton> EditorButtons::addButton(const std::string& label, Color color) {
    const auto button = add(makeRoundButton(label, color));
    button->focus = [&pressed = *button] {
        // A removal button that is not offered stays in the tree unseen, and must not take the
        // pointers.
        if (pressed.visible)
            scene::stealPointers(pressed);
    };
    return button;
}

void EditorButtons::appear(Removal removal) {
    const bool three = removal == Removal::offered;
    // With buttons 100 wide the radius is 50: two stand at 75 and -75, three at 125, 0 and -125.
    const double spread = (three ? kSpreadOfThree : kSpreadOfTwo) * nextStep->width() / 2;
    nextStep->position.x = spread;
    cancelEdit->position.x = three ? 0 : -spread;
    // With two buttons this is also the place of cancelEdit, so the removal button has to be
    // hidden.
    removeEdit->position.x = -spread;
    removeEdit->visible = three;

    // isUp_ comes before activate, or postActivate would deactivate the buttons again.
    isUp_ = visible = true;
    activate();
    anim.stop();
    alpha = 0;
    anim.animate({to(alpha, 1)}, {.time = mapForm().buttonFadeIn, .ease = inOutQuad});
}

void EditorButtons::disappear() {
    isUp_ = false;
    deactivate();
    hide(kFadeOutTime);
    // The last step may have changed this label, and the next edit begins with the first.
    nextStep->newText(translations().forward);
}

void EditorButtons::setTitle(const std::string& text) {
    // The old title goes first, so when no picture can be drawn there is none, and title_ stays
    // null.
    if (const auto old = std::exchange(title_, nullptr))
        old->removeSelf();
    if (const auto picture = drawMapText(text, kTitleWidth, kTitleSize, mapForm().stepTitleColor)) {
        title_ = add<scene::Image>(*picture);
        title_->caption = text;
        title_->setScale(kTitleScale);
        title_->position.y = kTitleY;
    }
}

} // namespace vosa::app
