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

} // namespace

FaceButton::FaceButton(Ref<data::Person> person, Callback<bool()> mayContact)
    : Focusable("user", kSize), person(std::move(person)), mayContact_(std::move(mayContact)) {
    redraw();
}

void FaceButton::redraw() {
    detachChildren();
    call_ = sms_ = nullptr;
    unfolded_ = false;
    face_ = add(getUserFace(person));
    face_->setScale(kFaceScale);

    if (const auto view = std::dynamic_pointer_cast<scene::FboRef>(face_)) {
        view->objkilled = guarded([this, dead = Weak<Node>(face_)] {
            anim.after(kWaitForNewFace, [this, dead] {
                if (dead.get() == face_.get())
                    faceLost();
            });
        });
    }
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
    if (!std::exchange(unfolded_, false))
        return;
    fade(*sms_, 0, 0ms, [&sms = *sms_] { sms.removeSelf(); });
    fade(*call_, 0, kFade, [&call = *call_, folded] {
        call.removeSelf();
        folded();
    });
}

} // namespace vosa::app
