/*
 * Sets up a carousel of two-digit numbers inside a ring, and can rock it as a hint. The carousel
 * starts inactive, is woken by the owner, and goes inactive again through `deactivate_focusable`.
 * The rocking is a chain of animations, each started by the end of the one before.
 */
#include "app/views/activities/time_wheel.h"

#include "scene/label.h"
#include "widgets/containers/transitions.h"

namespace vosa::app::activities {
namespace {

constexpr double kRingSize = 125;
constexpr double kRingLift = 15;

constexpr int kRepeatedItems = 2;
constexpr double kItemSize = 250;
constexpr double kMoveSpeed = 6;
constexpr double kInertia = 12;

struct Swing {
    double offset;
    Duration time;
};
// Offsets count from the start, not from the last swing: the wheel moves by 60, then back by 100,
// then by 40 to where it began, in 1575ms altogether.
constexpr Swing kSwings[] = {{60, 450ms}, {-40, 600ms}, {0, 525ms}};

void swing(widgets::CarouselTimepicker& wheel, double start, std::size_t index, Callback<void()> ended) {
    if (index == std::size(kSwings))
        return ended();
    wheel.anim.animate({to(wheel.instance->targetposition.y, start + kSwings[index].offset)},
                       {.time = kSwings[index].time,
                        .ease = index == 0 ? scene::outQuad : inOutQuad,
                        .onComplete = [=, &wheel] { swing(wheel, start, index + 1, ended); }});
}

} // namespace

TimeWheel::TimeWheel(std::string identifier, int count, const Look& look)
    : Node(std::move(identifier)), wheel(make<widgets::CarouselTimepicker>("wheel", look.area)), count_(count) {
    const auto ring = add<scene::Image>("timepicker/circle.png");
    ring->setScale(kRingSize / ring->size.height);
    ring->position.y = -kRingLift;

    wheel->itemsize = kItemSize;
    wheel->movespeed = kMoveSpeed;
    // Without a threshold in the look, the carousel keeps its own.
    wheel->movethreshold = look.movethreshold.value_or(wheel->movethreshold);
    wheel->inertia = kInertia;
    wheel->wrap = wheel->alwaysmove = true;
    wheel->setTransition(widgets::transitions::vertical::timepicker());
    wheel->active = false;
    wheel->deactivate_focusable = guarded([this] { wheel->active = false; });

    // A transition sets an item's scale, and a label needs its own.
    for (int i = 0; i < count + kRepeatedItems; ++i) {
        wheel->add<Node>("number")
            ->add<scene::Label>(fmt::format("{:02}", i % count), kDigitSize, fonts().helvetica_thin, look.color)
            ->position.y = -kRingLift;
    }
    add(wheel);
}

void TimeWheel::bounce(Callback<void()> ended) {
    wheel->anim.stop();
    wheel->singleTouch = true;
    // The start is read once, so the last swing ends on it exactly.
    swing(*wheel, wheel->instance->y(), 0, std::move(ended));
}

} // namespace vosa::app::activities
