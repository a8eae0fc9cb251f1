#pragma once

#include "host/global_touch.h"
#include "scene/node.h"

namespace vosa::scene {

// Turns the host's touch records into presses, drags, swipes and pinches, and measures the pointer's speed for a fling.
class TouchDispatch {
public:
    // The events go to the node that has taken the pointer, or else to `scene`, which may be null.
    void touch(std::span<const host::TouchRecord> records, const std::shared_ptr<Node>& scene);

    // It has the pointer until the next release.
    std::shared_ptr<Node> pointerStealer;

private:
    void press(Node& target, Point point);
    void move(Node& target, Point point);
    void release(Node& target, Point point);
    static void pinch(Node& target, std::span<const host::TouchRecord> records);

    Point lastPointerPosition_;
    Point pointerTargetDirection_; // the speed of the last move, in layout units a frame
    Point pointerDirection_;       // follows it lazily, so that a fling survives a slow last move
    Timestamp pointerTimestamp_;
    Timestamp touchTimestamp_;
};

} // namespace vosa::scene
