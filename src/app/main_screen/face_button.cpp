#include "app/main_screen/face_button.h"

#include "app/faces.h"
#include "app/main_screen/contact_button.h"

namespace vosa::app {
namespace {

constexpr Size kSize{60, 60};
constexpr double kFaceScale = 0.2;
constexpr Duration kFade = 250ms;
constexpr Duration kWaitForNewFace = 1s;

void fade(scene::Node& button, double alpha, Duration delay, Callback<void()> then = {}) {
    button.anim.stop();
    button.anim.animate({to(button.alpha, alpha)},
                        {.time = kFade, .ease = inOutQuad, .start = delay, .onComplete = std::move(then)});
}

// A redraw may have put another button in its place meanwhile.
void drop(scene::Node& button, std::shared_ptr<scene::Node>& slot) {
    button.removeSelf();
    if (slot.get() == &button)
        slot = nullptr;
}

} // namespace

FaceButton::FaceButton(Ref<data::Person> person, Callback<bool()> mayContact)
    : Focusable("user", kSize), person(std::move(person)), mayContact_(std::move(mayContact)) {
    redraw();
    if (const auto view = std::dynamic_pointer_cast<scene::FboRef>(face_)) {
        view->objkilled = guarded([this, dead = Weak<Node>(face_)] {
            anim.after(kWaitForNewFace, [this, dead] {
                if (dead.get() == face_.get())
                    faceLost();
            });
        });
    }
}

void FaceButton::redraw() {
    detachChildren();
    call_ = sms_ = nullptr;
    unfolded_ = false;
    face_ = add(getUserFace(person));
    face_->setScale(kFaceScale);
}

void FaceButton::unfold() {
    unfolded_ = true;
    call_ = add(makeContactButton(Contact::call, person, mayContact_));
    sms_ = add(makeContactButton(Contact::sms, person, mayContact_));
    call_->position.x = kStep;
    sms_->position.x = 2 * kStep;
    call_->alpha = sms_->alpha = 0;
    fade(*call_, 1, 0ms);
    fade(*sms_, 1, kFade);
}

void FaceButton::fold(Callback<void()> folded) {
    if (!call_)
        return;
    unfolded_ = false;
    if (sms_)
        fade(*sms_, 0, 0ms, guarded([this, &sms = *sms_] { drop(sms, sms_); }));
    fade(*call_, 0, kFade, guarded([this, &call = *call_, folded] {
        drop(call, call_);
        folded();
    }));
}

} // namespace vosa::app
