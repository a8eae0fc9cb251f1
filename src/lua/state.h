#pragma once

// A Lua state and everything that C++ does with one: its budget and memory, the reading of its chunks and the calls
// into it.
#include "base/callback.h"
#include "lua/budget.h"
#include "lua/chunk.h"
#include "lua/memory.h"
#include "lua/protect.h"
#include "lua/running.h"

#include <lua.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vosa::lua {

// Owns a Lua state. What C++ keeps of it (a Value, a script callback) learns through `isOpen` when it has been closed,
// and from then on leaves it alone.
class State {
public:
    State();
    State(const State&) = delete;
    ~State();

    lua_State* get() const { return state_; }

    // Collects everything the scripts held, C++ objects included, and ends the state. It may be called twice.
    void close();

    // Bounds what the calls from C++ into the state run, with all that they call in turn, so that scripts that run on
    // for ever cannot hold the app: to this much of the calling thread's processor time, C++ work done for them
    // included, and to this many instructions of the work that C does for them (see `spend`). The budget is the
    // period's (see `renewEach`), and every state that the thread calls into within it shares it. The script runs at
    // the library's own speed, with no hook, until the time is spent: then a watchdog thread, which touches no state,
    // signals the thread, whose handler has the innermost script stop at its next instruction. A call that runs past
    // either bound fails, and from then on the state is stopped: nothing of it runs any more, as though it had been
    // closed.
    void limitInstructions(std::int64_t instructions);
    void limitTime(std::chrono::milliseconds time);

    // Counts the script's own instructions too, every thousand, against the same bound: for a test that must meet the
    // bound wherever the machine's speed would put the time. It slows every script down, so the app never does it.
    void countEachInstruction(bool counted);

    // The budget is renewed at the first call from C++ of a period that differs from the last one's, such as the
    // app's frame; from then on the time inside the period's calls counts, and the app's own work between them does
    // not, apart from short spells (see `rates::kLongestCountedGapNs`). With none, each call has a budget of its own.
    void renewEach(Callback<std::uint64_t()> period);

    // Bounds what the state may hold, and what Lua itself may hold of it, apart from what C++ holds for it. Inside a
    // call from C++, an allocation past either fails as a script error and stops the state; outside one (C++ pushing
    // values, closing the state) every allocation is let through. The heap's limit leaves out characters, and counts
    // each table, function, userdata and thread at its size and 128 bytes more.
    void limitMemory(std::size_t bytes);
    void limitHeap(std::size_t bytes);

    // Told once, after the call that stopped the state has returned.
    void whenStopped(Callback<void(Stop)> stopped);

    // What the state holds now, in bytes, with what C++ holds for it (see MemoryCharge).
    std::size_t memoryInUse() const;

    // The account that pays for what C++ makes during the state's calls (see `spend`).
    const ResourceAccount& account() const;

private:
    std::shared_ptr<Memory> memory_; // outlives the state, whose last frees it counts
    lua_State* state_;
};

// A token that lives exactly as long as the state that it was taken from. Empty for a state that no State owns, which
// is then taken to stay open.
struct Life {
    explicit Life(lua_State* state);
    bool isOpen() const { return !tracked || !token.expired(); }

    std::weak_ptr<void> token;
    bool tracked = false;
};

} // namespace vosa::lua
