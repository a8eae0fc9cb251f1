#pragma once

#include "desktop/window/scheduler.h"
#include "host/timer.h"

namespace vosa::desktop {

// A timer that the event loop wakes for.
class NativeTimer final : public host::Timer {
public:
    explicit NativeTimer(Scheduler& scheduler) : alarm_(Alarm::telling(scheduler, [this] { return tick(); })) {}

    void start(Milliseconds period, Repeat repeat) override {
        period_ = period;
        repeat_ = repeat;
        alarm_.set(period);
    }

    void stop() override { alarm_.cancel(); }

private:
    // Read first: the handler may destroy the timer.
    host::FrameWanted tick() {
        const host::FrameWanted wanted = frame;
        if (repeat_ == Repeat::looped)
            alarm_.set(period_);
        onTimerEvent.deliver();
        return wanted;
    }

    Alarm alarm_;
    Milliseconds period_{};
    Repeat repeat_ = Repeat::once;
};

} // namespace vosa::desktop
