#pragma once

#include "widgets/containers/scroller.h"

namespace vosa::widgets {

// The simplest scroll container: no top speed, a fling that carries in proportion to its speed, and a drag that always
// takes the pointer. It leaves its children alone.
class PlainScrollable : public Scroller {
public:
    explicit PlainScrollable(std::string identifier, Size size = scene::screenSize());

protected:
    Rules rules() const override;
    double flingReach(double speed) const override { return speed * swipespeed; }
    bool takesPointer() const override { return true; }
};

} // namespace vosa::widgets
