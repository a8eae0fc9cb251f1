#pragma once

#include "base/callback.h"
#include "lua/memory.h"
#include "lua/running.h"
#include "lua/watchdog.h"

#include <lua.hpp>

#include <chrono>
#include <cstdint>
#include <optional>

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
    bool isPeriodSpent() const;
    // Whether the period's time has expired.
    static bool isExpired();
    // Starts the thread's period anew, if this call begins another, and arms the watchdog for it: a read of the clock
    // and a word to the watchdog once a period, and nothing at the other calls.
    void renew() const;
    // What the state was stopped for, in words.
    std::string describe(Stop why) const;
};

// The budget of a state that a State owns, or null; also null once it is closing.
Budget* budgetOf(lua_State* state);

// The period's time is watched on this thread, if it is limited: its record, or null.
Watched* watchedPeriod();

} // namespace vosa::lua
