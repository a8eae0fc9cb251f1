#pragma once

#include "scene/quad.h"

namespace vosa::scene {

// A rectangle that can be touched, and draws nothing itself. A tap is `focus`, `focusdrag`, `click`, `defocus`, all
// with the point from the node's centre. Dragging out ends the press with no click.
class Focusable : public Quad {
public:
    explicit Focusable(std::string identifier = "focusable", Size size = screenSize());

    bool focused = false;

    Callback<void(Point)> focus, focusdrag, click;
    Callback<void(Point)> defocus; // a pointer reset runs it too, pressed or not

protected:
    // What the pointer hooks do until they are replaced.
    void beginPress(Point point);
    void followPress(Point point);
    void finishPress(Point point);
    void endFocus(Point point);
};

} // namespace vosa::scene
