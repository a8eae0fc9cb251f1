/*
 * Steps through numbered pictures, each fading in while the one before it fades out and is then
 * removed. A swipe slower than 0.1, or one at the last picture, changes nothing.
 */
#include "app/views/activities/reminder.h"

#include "scene/image.h"

namespace vosa::app::activities {
namespace {

constexpr int kMaxViews = 8;
constexpr double kLeastSpeed = 0.1;
constexpr Duration kFade = 400ms;

std::shared_ptr<scene::Node> makePicture(int number) {
    return make<scene::Image>(fmt::format("views/reminder_{}.jpg", number));
}

} // namespace

Reminder::Reminder(const Context& context) : Screen("reminder", context), curView_(add(makePicture(1))) {
    swipeRight = [this](double speed) {
        if (speed >= kLeastSpeed && curId_ < kMaxViews)
            showNext();
        return false;
    };
}

void Reminder::showNext() {
    // curView_ names the new picture from here on. The old one lives on as a child of the screen
    // until its own fade removes it, so the reference stays good.
    scene::Node& previous = *std::exchange(curView_, add(makePicture(++curId_)));
    curView_->alpha = 0;
    curView_->anim.animate({to(curView_->alpha, 1)}, {.time = kFade, .ease = inOutQuad});
    previous.anim.animate({to(previous.alpha, 0)},
                          {.time = kFade, .ease = inOutQuad, .onComplete = [&previous] { previous.removeSelf(); }});
}

} // namespace vosa::app::activities
