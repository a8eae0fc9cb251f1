#pragma once

#include "base/callback.h"
#include "base/time.h"
#include "host/event_queue.h"

#include <functional>
#include <optional>
#include <vector>

namespace vosa::desktop {

using Clock = std::chrono::steady_clock;

class Alarm;

// The moments at which the event loop must wake by itself. It outlives its alarms.
class Scheduler {
public:
    explicit Scheduler(std::function<Clock::time_point()> clock = Clock::now) : now(std::move(clock)) {}

    std::optional<Clock::time_point> nextDue() const;

    // Rings the alarms that are due, and tells the most that they ask of the next frame.
    host::FrameWanted runDue();

    const std::function<Clock::time_point()> now;

private:
    friend class Alarm;

    Alarm* earliest() const;

    std::vector<Alarm*> set_;
};

// Calls a function once, some time after it is set. The function may set it again, or destroy it. Its ring asks for a
// frame drawn, unless it tells what it asks of the next frame itself.
class Alarm {
public:
    Alarm(Scheduler& scheduler, Callback<void()> ring)
        : Alarm(scheduler, Telling{[ring = std::move(ring)] {
                    ring();
                    return host::FrameWanted::drawn;
                }}) {}
    static Alarm telling(Scheduler& scheduler, Callback<host::FrameWanted()> ring) {
        return {scheduler, Telling{std::move(ring)}};
    }
    Alarm(const Alarm&) = delete;
    ~Alarm() { cancel(); }

    void set(Milliseconds delay);
    void cancel() { std::erase(scheduler_.set_, this); }

private:
    friend class Scheduler;

    struct Telling {
        Callback<host::FrameWanted()> ring;
    };
    Alarm(Scheduler& scheduler, Telling ring) : scheduler_(scheduler), ring_(std::move(ring.ring)) {}

    Scheduler& scheduler_;
    Callback<host::FrameWanted()> ring_;
    Clock::time_point due_;
};

} // namespace vosa::desktop
