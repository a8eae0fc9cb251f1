#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>

// The watchdog: a thread of its own that ends the processor time of the calls into scripts wherever those are, while
// touching none of their states. It signals the thread that runs them, whose handler interrupts the innermost running
// script (running.h).
namespace vosa::lua {

using Processor = std::chrono::nanoseconds;

// A thread's processor time, by its clock: a system call, some hundreds of nanoseconds.
Processor processorTimeOf(clockid_t clock);

// What the watchdog knows of a thread that runs scripts, and all that it shares with it. The thread writes `inCall`
// at the entry and exit of each outermost call, and reads `expired`; the watchdog reads the thread's processor clock
// and `inCall`, and writes `expired`. Each arming has a number of its own, so that an expiry that comes late for an
// earlier one is not taken for the current one's.
struct Watched {
    pthread_t thread;
    clockid_t clock;
    std::atomic<std::uint64_t> arming = 0;
    std::atomic<std::uint64_t> expired = 0;
    std::atomic<bool> inCall = false;
    // The thread's processor time when the sized work that it does began, or -1; and how much of the period's time
    // does not count, in nanoseconds: most of what its sized work took, and the time between its calls. Written by
    // the thread, read by the watchdog.
    std::atomic<std::int64_t> sizedFrom = -1;
    std::atomic<std::int64_t> uncounted = 0;

    bool isExpired() const { return expired.load(std::memory_order_seq_cst) == arming.load(std::memory_order_relaxed); }
};

// The calling thread's record, made at its first use.
const std::shared_ptr<Watched>& watchedThread();

// Of the time that sized work takes, what does not count (see `rates::kSizedTimeShare`).
std::int64_t uncountedOf(std::int64_t spent);

// Sleeps until the earliest moment at which a thread's processor time could be spent, since it passes no faster than
// real time, reads the thread's clock then, and once the time is spent within a call marks the arming expired and
// signals the thread, again every little while until the call ends, in case a signal came as the thread changed its
// hook. Between two calls of the thread nothing expires.
class Watchdog {
public:
    static Watchdog& instance();

    // Called once a period by the thread that runs the calls, with its processor time at which the period's time is
    // spent, apart from what does not count.
    void arm(const std::shared_ptr<Watched>& watched, Processor deadline);
    void disarm(const Watched& watched);

private:
    struct Shared;
    Watchdog();
    ~Watchdog();
    void run();

    std::unique_ptr<Shared> shared_;
};

} // namespace vosa::lua
