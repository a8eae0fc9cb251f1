/*
 * Sends each batch of touch records to one node as operations: two or more records make a pinch, a
 * single one a press, move or release by its action. Moves measure a speed per frame, which is
 * eased between batches and becomes the fling of the swipe at release. The timestamps and speeds
 * carry over from one call to the next, so a press has to clear the speeds first.
 */
#include "scene/touch_dispatch.h"

#include <algorithm>
#include <cmath>

namespace vosa::scene {
namespace {

using host::TouchAction;

constexpr Duration kFrame{16.66};
constexpr Duration kCatchUpTime = 60ms;
constexpr double kLeastChange = 0.01;

// The speeds of a full fling, as shares of the screen in one frame.
constexpr double kFullFlingAcross = 0.08;
constexpr double kFullFlingAlong = 0.07;

// Goes linearly by the share of the catch-up time that has passed: from 0 towards 10 after 15 ms
// gives 2.5. From 60 ms on, or when the step is under kLeastChange, it lands on the target.
double approach(double value, double target, Duration elapsed) {
    const double share = elapsed / kCatchUpTime;
    const double change = (target - value) * share;
    return share >= 1 || std::abs(change) < kLeastChange ? target : value + change;
}

// A faster earlier speed is kept only in the same direction: 12 against 3 stays 12, but against -3
// or 0 the measured one wins.
double keptSpeed(double kept, double measured) {
    return kept * measured > 0 && std::abs(kept) > std::abs(measured) ? kept : measured;
}

} // namespace

void TouchDispatch::touch(std::span<const host::TouchRecord> records, const std::shared_ptr<Node>& scene) {
    // This copy keeps the node alive while its handlers run, even though release clears
    // pointerStealer.
    const std::shared_ptr<Node> target = pointerStealer ? pointerStealer : scene;
    if (!target || records.empty())
        return;

    const Duration elapsed = host::timestamp() - touchTimestamp_;
    pointerDirection_ = {approach(pointerDirection_.x, pointerTargetDirection_.x, elapsed),
                         approach(pointerDirection_.y, pointerTargetDirection_.y, elapsed)};

    const host::TouchRecord& last = records.back();
    const Point point = host::layout().toLayoutPoint({last.x, last.y});
    if (last.action == TouchAction::withdraw)
        target->perform(operation::resetpress);
    if (records.size() > 1)
        pinch(*target, records);
    else if (last.action == TouchAction::press)
        press(*target, point);
    else if (last.action == TouchAction::move)
        move(*target, point);
    else if (last.action == TouchAction::release || last.action == TouchAction::withdraw)
        release(*target, point);

    touchTimestamp_ = host::timestamp();
    host::requestRepaint();
}

void TouchDispatch::press(Node& target, Point point) {
    pointerTimestamp_ = host::timestamp();
    lastPointerPosition_ = point;
    pointerDirection_ = pointerTargetDirection_ = {};
    target.perform(operation::press, point);
    target.perform(operation::drag, point);
}

void TouchDispatch::move(Node& target, Point point) {
    // Counting at least one frame avoids a division by zero and inflated speeds when moves come
    // close together: 30 units in 33.32 ms are 15 a frame, in 5 ms still 30.
    const double frames = std::max<Duration>(host::timestamp() - pointerTimestamp_, kFrame) / kFrame;
    const Point moved = point - std::exchange(lastPointerPosition_, point);
    pointerTargetDirection_ = {moved.x / frames, moved.y / frames};
    pointerDirection_ = {keptSpeed(pointerDirection_.x, pointerTargetDirection_.x),
                         keptSpeed(pointerDirection_.y, pointerTargetDirection_.y)};
    target.perform(operation::drag, point);
    pointerTimestamp_ = host::timestamp();
}

void TouchDispatch::release(Node& target, Point point) {
    // On a screen 1000 wide, 40 units a frame give 40 / 80 = 0.5, and 80 or more give 1.
    const Point fling{std::clamp(pointerDirection_.x / (kFullFlingAcross * screenWidth()), -1.0, 1.0),
                      std::clamp(pointerDirection_.y / (kFullFlingAlong * screenHeight()), -1.0, 1.0)};
    // A node that takes the swipe gets resetpress in place of release, so one gesture does not
    // count as both.
    if (target.perform(operation::swipe, fling))
        target.perform(operation::resetpress);
    else
        target.perform(operation::release, point);
    pointerStealer = nullptr;
}

void TouchDispatch::pinch(Node& target, std::span<const host::TouchRecord> records) {
    const Point first{records[0].x, records[0].y};
    const Point span = Point{records[1].x, records[1].y} - first;
    const Pinch pinch{host::layout().toLayoutPoint(first + span * 0.5), std::hypot(span.x, span.y),
                      std::atan2(span.y, span.x)};

    switch (records.back().action) {
    case TouchAction::press:
        target.perform(operation::pinchpress, pinch);
        target.perform(operation::pinchdrag, pinch);
        break;
    case TouchAction::move: target.perform(operation::pinchdrag, pinch); break;
    case TouchAction::cancel:
        if (!host::isIos())
            target.perform(operation::pinchrelease, pinch);
        break;
    case TouchAction::withdraw:
    case TouchAction::release: target.perform(operation::pinchrelease, pinch); break;
    }
}

} // namespace vosa::scene
