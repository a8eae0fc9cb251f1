#include "desktop/window/mouse_touch.h"

#include <cmath>

namespace vosa::desktop {
namespace {

using host::TouchAction;

// In layout units.
constexpr double kNotchTravel = 70;
constexpr double kLeastTravel = 24; // more than any screen takes for a tap or a long press
constexpr double kLongestTravel = 280;
constexpr double kNotchSpread = 48;
constexpr double kPinchDistance = 2000; // only its changes count, and it must never shrink to nothing

constexpr double kShareOfGapPerReport = 0.5;
constexpr Milliseconds kReportInterval = 12ms;
constexpr Milliseconds kWheelRest = 120ms; // longer than the scene remembers a speed, so that nothing is flung

double length(Point vector) {
    return std::hypot(vector.x, vector.y);
}

} // namespace

void MouseTouch::press(Point point) {
    begin(Gesture::button, point);
}

void MouseTouch::move(Point point) {
    if (gesture_ == Gesture::button)
        target_ = point - origin_;
}

void MouseTouch::release() {
    if (gesture_ != Gesture::button)
        return;
    if (std::exchange(reported_, target_) != target_)
        send(TouchAction::move);
    send(TouchAction::release);
    gesture_ = Gesture::none;
}

void MouseTouch::scroll(Point point, Point notches) {
    const Point step = notches * (kNotchTravel * density_());
    if (gesture_ == Gesture::button || length(step) == 0)
        return;

    // A finger that has come far may be off the list by now, and one that turns back may look like a tap.
    const bool turnsBack = step.x * target_.x + step.y * target_.y < 0;
    if (gesture_ == Gesture::wheel && !turnsBack && length(reported_) < kLongestTravel * density_()) {
        target_ = target_ + step;
    } else {
        begin(Gesture::wheel, point);
        target_ = step * std::max(1.0, kLeastTravel * density_() / length(step));
    }
}

void MouseTouch::zoom(Point point, double notches) {
    if (gesture_ == Gesture::button)
        return;
    if (gesture_ != Gesture::pinch)
        begin(Gesture::pinch, point);
    target_.x = std::max(target_.x + notches * kNotchSpread, kNotchSpread - kPinchDistance);
}

void MouseTouch::withdraw() {
    if (touching())
        send(gesture_ == Gesture::pinch ? TouchAction::release : TouchAction::withdraw);
    gesture_ = Gesture::none;
}

void MouseTouch::report() {
    const Clock::time_point now = scheduler_.now();
    if (!touching() || now - lastReport_ < kReportInterval)
        return;
    lastReport_ = now;

    const Point gap = target_ - reported_;
    if (gap != Point())
        lastChange_ = now;
    else if (gesture_ != Gesture::button && now - lastChange_ >= kWheelRest)
        return withdraw();

    reported_ = gesture_ == Gesture::button || length(gap) < 1 ? target_ : reported_ + gap * kShareOfGapPerReport;
    send(TouchAction::move);
}

void MouseTouch::begin(Gesture gesture, Point point) {
    withdraw();
    gesture_ = gesture;
    origin_ = point;
    reported_ = target_ = {};
    lastChange_ = scheduler_.now();
    send(TouchAction::press);
}

void MouseTouch::send(TouchAction action) {
    if (!started_)
        return;
    if (gesture_ != Gesture::pinch) {
        const Point finger = origin_ + reported_;
        return onTouchEvent.deliver(std::array{host::TouchRecord{finger.x, finger.y, action, 0}});
    }
    const double reach = (kPinchDistance + reported_.x) / 2;
    onTouchEvent.deliver(std::array{host::TouchRecord{origin_.x - reach, origin_.y, action, 0},
                                    host::TouchRecord{origin_.x + reach, origin_.y, action, 1}});
}

} // namespace vosa::desktop
