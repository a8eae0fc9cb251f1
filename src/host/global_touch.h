#pragma once

#include "host/async_callback.h"

#include <span>

namespace vosa::host {

enum class TouchAction {
    cancel,
    release,
    press,
    move,
    withdraw, // a release that clicks nothing: the end of a drag that a mouse wheel stood in for
};

// One pointer of one event, in pixels from the surface's top-left corner.
struct TouchRecord {
    double x = 0;
    double y = 0;
    TouchAction action = TouchAction::press;
    int id = 0;
};

// The touches on the surface. An event has a record for each pointer, and the last one's action stands for them all.
class GlobalTouchFunctions {
public:
    virtual ~GlobalTouchFunctions() = default;

    virtual void start() = 0;
    virtual void stop() = 0;

    AsyncCallback<std::span<const TouchRecord>> onTouchEvent{"onTouchEvent"};
};

} // namespace vosa::host
