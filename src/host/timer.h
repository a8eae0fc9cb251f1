#pragma once

#include "base/time.h"
#include "host/async_callback.h"

namespace vosa::host {

// A timer of the host's own. Unlike an animator's, it ticks while no frames are drawn.
class Timer {
public:
    enum class Repeat { once, looped };

    virtual ~Timer() = default;

    virtual void start(Milliseconds period, Repeat repeat) = 0;
    virtual void stop() = 0;

    AsyncCallback<> onTimerEvent{"onTimerEvent"};

    // What its event asks of the next frame. A timer that only wakes the scene for timers of its own asks for a step,
    // in which they are done, and what they change asks for its repaint.
    FrameWanted frame = FrameWanted::drawn;
};

} // namespace vosa::host
