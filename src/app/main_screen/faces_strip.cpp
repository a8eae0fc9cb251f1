#include "app/main_screen/faces_strip.h"

#include "app/main_screen/contact_button.h"
#include "data/topic.h"

namespace vosa::app {
namespace {

using widgets::Arrival;

constexpr double kHeight = 60;
constexpr double kFirstSlot = 56;
constexpr double kEndMargin = 30;
constexpr double kRoomForButtons = 2 * FaceButton::kStep;
constexpr Duration kMove = 500ms;
constexpr Duration kSnapBack = 1s;

} // namespace

FacesStrip::FacesStrip(Callback<bool()> enabled)
    : Scrollable("faces", {screenWidth(), kHeight}), enabled_(std::move(enabled)) {}

std::shared_ptr<FaceButton> FacesStrip::find(const Maybe<Id>& id) const {
    return data::findFirst(buttons_, [&id](const FaceButton& button) { return data::same(button.person->id, id); });
}

void FacesStrip::addFace(const Ref<data::Person>& person) {
    if (find(person->id))
        return;
    FaceButton& button = *buttons_.emplace_back(add<FaceButton>(person, enabled_));
    button.click = guarded([this, &button] { tapped(button); });
    button.faceLost = guarded([this, &button] { removeFace(button.person->id); });
    arrange(Arrival::instant);
    fitContent();
}

void FacesStrip::removeFace(const Maybe<Id>& id) {
    const auto button = find(id);
    if (!button)
        return;
    button->removeSelf();
    std::erase(buttons_, button);
    arrange(Arrival::instant);
}

void FacesStrip::updateUserFace(const Ref<data::Person>& person) {
    const auto button = find(person->id);
    if (!button)
        return addFace(person);
    button->redraw();
    arrange(Arrival::eased);
    fitContent();
}

void FacesStrip::tapped(FaceButton& button) {
    if (!enabled_())
        return;
    // While they fade away, a tap folds them again or does nothing: they come back only once they have gone.
    if (button.buttonsShow()) {
        fold(button);
    } else if (!button.hasButtons() && hasPhone(*button.person)) {
        for (const auto& other : buttons_)
            fold(*other);
        button.unfold();
        fitContent();
    }
    arrange(Arrival::eased);
}

void FacesStrip::fold(FaceButton& button) {
    const auto snapBack = [this] {
        if (anyUnfolded())
            return;
        movetox(0, Arrival::instant);
        fitContent();
    };
    button.fold(guarded([this, snapBack] {
        if (anyUnfolded())
            return;
        movetox(0);
        anim.after(kSnapBack, snapBack);
    }));
}

void FacesStrip::arrange(Arrival arrival) {
    double x = screenLeft() + kFirstSlot;
    for (const auto& button : buttons_) {
        if (arrival == Arrival::instant)
            button->position.x = x;
        // A later tween decides over an earlier one, and stopping would lose the button's timer.
        if (arrival == Arrival::eased || !button->anim.isIdle())
            button->anim.animate({to(button->position.x, x)}, {.time = kMove, .ease = inOutQuad});
        x += FaceButton::kStep + (button->isUnfolded() ? kRoomForButtons : 0);
    }
}

void FacesStrip::fitContent() {
    const double faces = FaceButton::kStep * static_cast<double>(buttons_.size());
    contentsize.width = std::max(screenWidth(), faces + (anyUnfolded() ? kRoomForButtons : 0) + kEndMargin);
}

bool FacesStrip::anyUnfolded() const {
    return std::ranges::any_of(buttons_, &FaceButton::isUnfolded);
}

} // namespace vosa::app
