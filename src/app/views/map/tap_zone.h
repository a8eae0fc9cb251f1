#pragma once

#include "app/common.h"

namespace vosa::app {

// Tells a tap on the picture of the map from a drag over it.
class TapZone final : public scene::Node {
public:
    TapZone();

    Callback<void()> tapped, dragged;

private:
    void follow(Point point);
    void finish(Point point);

    Maybe<Point> start_; // of a press that can become a drag
    bool isDrag_ = false;
};

} // namespace vosa::app
