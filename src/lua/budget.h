#pragma once

#include "base/callback.h"
#include "base/rates.h"
#include "lua/memory.h"
#include "lua/running.h"
#include "lua/watchdog.h"

#include <lua.hpp>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

// What the calls from C++ into a state may spend: instructions of the work that C and C++ do for its scripts, and
// processor time. The budget is the period's, such as the app's frame, and every state that the thread calls into
// within it shares it. A state's Budget is its checkpoint (running.h), at which a stopped state raises its error.
namespace vosa::lua {

// What a call from C++ into a state ran out of, or broke, when the state was stopped: `error` is an error of the
// script's raised where the app can neither pass it on nor go on without what failed.
enum class Stop { instructions, time, memory, finaliser, error };

// Whether the state has been stopped for running too long, or for what it did.
bool isStopped(lua_State* state);

// Whether a call into the state from C++ would be skipped now: the budget of the period is spent, by a call of another
// state or of this one, which was stopped for it. A skipped call fails, and the state goes on in the next period.
bool skipsCalls(lua_State* state);

// Counts work that C does for a script, such as matching a pattern, as this many instructions, and looks at the clock:
// past the call's budget the state is stopped as it would be by its own instructions, with the budget's error.
void spend(lua_State* state, std::int64_t instructions);

// Stops the state for what the script tried to do, and raises the error that says so.
[[noreturn]] void stop(lua_State* state, Stop why);

namespace detail {

// The period, and what its calls have spent, that every state on this thread shares: a frame's budget is the frame's,
// however many packages run in it. It is plain data, so that reading it at each call costs no more than reading a
// global.
struct Period {
    std::uint64_t key = 0;         // none before the first call
    bool begun = false;            // whether a call has had a key
    std::uint64_t unperiodic = 0;  // keys of the states that renew at each call, counted down from the top
    std::int64_t instructions = 0; // spent, of every state
    Processor started{0};
    Processor armedFor{0};      // the time of the arming
    Watched* watched = nullptr; // held by `watchedThread`
    // The thread's processor time at its last reading, and the coarse clock's then and at the last call's exit (none
    // before the period's first call has ended), in nanoseconds.
    std::int64_t readProcessor = 0;
    std::int64_t readAt = 0;
    std::int64_t exitAt = -1;
};
extern constinit thread_local Period period [[gnu::tls_model("initial-exec")]];

// A clock that moves in ticks of some milliseconds, and costs a few nanoseconds to read, in nanoseconds.
inline std::int64_t coarseNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void enterAfterLongGap(Watched& watched, std::int64_t now);
void readAtExit(Watched& watched, std::int64_t now);

} // namespace detail

// What a state's calls from C++ may do, and what stopped them.
struct Budget final : Checkpoint, Spending {
    std::int64_t instructions = 0; // a period's; none is counted while it is 0
    Processor time{0};             // a period's; none is timed while it is 0
    bool countEach = false;        // whether the script's own instructions count
    Callback<std::uint64_t()> period;
    int depth = 0;     // of calls from C++ within calls from C++
    int sizedWork = 0; // how deep in sized work its calls are
    std::optional<Stop> stopped;
    Callback<void(Stop)> whenStopped;
    Memory* memory = nullptr;
    // What must hold while its calls run (protect.h), kept here so that a call need not look it up.
    std::shared_ptr<void> (*entry)(lua_State* state) = nullptr;

    void atInstruction(lua_State* thread) override;
    void atResumption(lua_State* caller) override;
    void startSizedWork() override;
    void endSizedWork(std::size_t bytes) override;
    bool isSpent() const override;
    void ranOut() override;
    [[noreturn]] void raiseStopped(lua_State* state) override;

    // Counts the instructions against the period's, and raises where the state is stopped.
    void spend(lua_State* state, std::int64_t instructions);
    // The hook that a thread runs between its stops: none, or the count.
    void restoreHook(lua_State* thread) const;
    // Whether the period's budget is spent, by whichever state ran last.
    bool isPeriodSpent() const {
        return (instructions > 0 && detail::period.instructions >= instructions) ||
               (time > Processor::zero() && isExpired());
    }
    // Whether the period's time has expired.
    static bool isExpired() {
        const Watched* watched = detail::period.watched;
        return watched && watched->isExpired();
    }
    // Starts the thread's period anew, if this call begins another, and arms the watchdog for it: a read of the clock
    // and a word to the watchdog once a period, and nothing at the other calls.
    void renew() const {
        const std::uint64_t key = period ? period() : --detail::period.unperiodic;
        if (!detail::period.begun || detail::period.key != key ||
            (time > Processor::zero() && detail::period.armedFor != time))
            renewFor(key);
    }
    void renewFor(std::uint64_t key) const;
    // What the state was stopped for, in words.
    std::string describe(Stop why) const;
};

// The budget of a state that a State owns, or null; also null once it is closing.
inline Budget* budgetOf(lua_State* state) {
    const Memory* memory = memoryOf(state);
    return memory ? static_cast<Budget*>(memory->spending) : nullptr;
}

// The period's time is watched on this thread, if it is limited: its record, or null.
inline Watched* watchedPeriod() {
    return detail::period.watched;
}

// The entry and the exit of an outermost call into a state, where the period's time is watched: only the time
// between them counts. Each reads the coarse clock, and rarely the processor's (see `rates::kLongestCountedGapNs`).
inline void enterCall(Watched& watched) {
    const std::int64_t now = detail::coarseNow();
    if (detail::period.exitAt >= 0 && now - detail::period.exitAt >= rates::kLongestCountedGapNs)
        detail::enterAfterLongGap(watched, now);
    watched.inCall.store(true, std::memory_order_seq_cst);
}

inline void leaveCall(Watched& watched) {
    watched.inCall.store(false, std::memory_order_relaxed);
    const std::int64_t now = detail::coarseNow();
    detail::period.exitAt = now;
    if (now - detail::period.readAt >= rates::kLongestCountedGapNs)
        detail::readAtExit(watched, now);
}

} // namespace vosa::lua
