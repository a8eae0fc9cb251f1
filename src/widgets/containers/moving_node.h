#pragma once

#include "scene/node.h"

namespace vosa::widgets {

// The inner node of a scroll container or carousel. Gestures move only its target, and its position follows.
class MovingNode : public scene::Node {
public:
    using Node::Node;

    scene::AxesProperty targetposition{*this, 0, nullptr};
    Point pressOffset;   // from the finger to the target, taken at the press
    bool moving = false; // a drag has passed the threshold
};

// The node that holds a carousel's items.
class ItemContainer final : public MovingNode {
public:
    using MovingNode::MovingNode;

    // Where the next item that is appended goes: a slot of a row, or an offset of a column.
    double itemaddposition = 0;
};

} // namespace vosa::widgets
