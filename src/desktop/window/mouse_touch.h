#pragma once

#include "base/geometry.h"
#include "desktop/window/scheduler.h"
#include "host/global_touch.h"

namespace vosa::desktop {

// Makes fingers of a mouse: the button is one, the wheel drags one, and a zooming wheel spreads two.
// Points are in the surface's pixels.
class MouseTouch final : public host::GlobalTouchFunctions {
public:
    // `density` is the surface's pixels for a layout unit.
    MouseTouch(const Scheduler& scheduler, std::function<double()> density)
        : scheduler_(scheduler), density_(std::move(density)) {}

    void start() override { started_ = true; }
    void stop() override { started_ = false; }

    void press(Point point);
    void move(Point point);
    void release();

    // `notches` go the way the content does: down for a wheel that is turned away from the user.
    void scroll(Point point, Point notches);
    void zoom(Point point, double notches);

    // Ends whatever is going on, without a click.
    void withdraw();

    // A touch screen reports a finger once a frame, moving or not, and the scene's speeds and long presses count on
    // it. So `report` is called before every frame, and frames go on while this is true.
    bool touching() const { return gesture_ != Gesture::none; }
    void report();

private:
    enum class Gesture { none, button, wheel, pinch };

    void begin(Gesture gesture, Point point);
    void send(host::TouchAction action);

    const Scheduler& scheduler_;
    std::function<double()> density_;
    bool started_ = false;

    Gesture gesture_ = Gesture::none;
    Point origin_;
    Point reported_; // from the origin; for a pinch, x is how much the fingers have spread
    Point target_;
    Clock::time_point lastReport_;
    Clock::time_point lastChange_;
};

} // namespace vosa::desktop
