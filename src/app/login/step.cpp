/*
 * Moves a step across the screen and keeps its active flag in line with that. A new step waits one
 * screen width to the right; going back, slideIn first puts it on the left, and slideOut leaves on
 * the opposite side.
 */
#include "app/login/step.h"

namespace vosa::app {
namespace {

constexpr Duration kSlide = 600ms;

} // namespace

Step::Step(std::string identifier) : Node(std::move(identifier)) {
    position.x = screenWidth();
}

void Step::slideIn(Direction direction) {
    active = true;
    if (direction == Direction::back)
        position.x = -screenWidth();
    anim.animate({to(position.x, 0)}, {.time = kSlide, .ease = inOutQuad, .onComplete = [this] {
                                           // slideOut may have cleared active before the slide
                                           // ended; arrived is then skipped.
                                           if (active)
                                               arrived();
                                       }});
}

void Step::slideOut(Direction direction, Callback<void()> completefunc) {
    active = false;
    anim.animate({to(position.x, direction == Direction::back ? screenWidth() : -screenWidth())},
                 {.time = kSlide, .ease = inOutQuad, .onComplete = std::move(completefunc)});
}

} // namespace vosa::app
