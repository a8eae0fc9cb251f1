#pragma once

#include "base/callback.h"
#include "base/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

struct lua_State;

namespace vosa {
class ResourceAccount;
}

namespace vosa::lua {

// What a call from C++ into a state ran out of, or broke, when the state was stopped: `error` is an error of the
// script's raised where the app can neither pass it on nor go on without what failed.
enum class Stop { instructions, time, memory, finaliser, error };

// What a state holds and may hold, counted by its allocator.
struct Memory;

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
    // app's frame; the time from then on counts, the app's own work in the period included. With none, each call has a
    // budget of its own.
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

// Whether the state has been stopped for running too long, or for what it did.
bool isStopped(lua_State* state);

// Whether a call into the state from C++ would be skipped now: the budget of the period is spent, by a call of another
// state or of this one, which was stopped for it. A skipped call fails, and the state goes on in the next period.
bool skipsCalls(lua_State* state);

// Counts work that C does for a script, such as matching a pattern, as this many instructions, and looks at the clock:
// past the call's budget the state is stopped as it would be by its own instructions, with the budget's error.
void spend(lua_State* state, std::int64_t instructions);

// The state's memory is the ResourceAccount (base/resource_account.h) that is current during each call into it, so that
// the textures and buffers that C++ makes for its scripts count in its memory for as long as they live, wherever they
// go. One that would pass the limit first collects the garbage, as a MemoryCharge does; if it still passes, it is
// refused and the state stops at its next instruction.
//
// Bytes that C++ holds for a state's scripts, such as a bitmap's pixels, counted in its memory while the charge lives.
// Inside a call, a charge that would pass the limit first collects the garbage, so that objects the scripts have
// dropped give their bytes back (the collector cannot see them), and if it still passes stops the state as a failed
// allocation does. Outside a call nothing is refused. Each charge also speeds the collector on, as the script's own
// allocation of as many bytes would. A charge must not outlive its state's owner: keep it with a handle of the state
// (handle.h).
class MemoryCharge {
public:
    MemoryCharge(lua_State* state, std::size_t bytes);
    MemoryCharge(const MemoryCharge&) = delete;
    ~MemoryCharge();

private:
    Memory* memory_ = nullptr; // none for a state that no State owns
    std::size_t bytes_;
};

// While it lives, the thread, a coroutine that the caller resumes or closes, runs the scripts on this thread, so that a
// spent budget stops it wherever it is. Where the state is stopped, the caller raises the error at once.
class RunningThread {
public:
    RunningThread(lua_State* caller, lua_State* thread);
    RunningThread(const RunningThread&) = delete;
    ~RunningThread();

private:
    lua_State* thread_ = nullptr;
};

// While it lives, the buffer in which the state's compiler reads a token, such as a long string literal, counts as
// characters in the heap's limit: it holds at most twice the bytes read so far, which `read` tells of, slice by slice.
class Compiling {
public:
    explicit Compiling(lua_State* state);
    Compiling(const Compiling&) = delete;
    ~Compiling();

    static void read(lua_State* state, std::size_t bytes);

private:
    Memory* memory_ = nullptr; // none for a state that no State owns
    std::size_t before_ = 0;
};

// Compiles the text as a chunk, never a binary one, and leaves it or the error on the stack, as `lua_load` does. It
// reads the text a slice at a time and charges each slice to the budget, a byte as an instruction, so that compiling a
// huge text is stopped like any other long call.
int loadChunk(lua_State* state, std::string_view text, const char* chunkName);

// Stops the state for what the script tried to do, and raises the error that says so.
[[noreturn]] void stop(lua_State* state, Stop why);

// A token that lives exactly as long as the state that it was taken from. Empty for a state that no State owns, which
// is then taken to stay open.
struct Life {
    explicit Life(lua_State* state);
    bool isOpen() const { return !tracked || !token.expired(); }

    std::weak_ptr<void> token;
    bool tracked = false;
};

// What must hold while C++ runs the scripts of a state, such as where their files come from. It is made at the start of
// each protected call into the state, and dropped at its end. The state's owner sets it once.
using Entry = std::shared_ptr<void> (*)(lua_State* state);
void setEntry(lua_State* state, Entry entry);

// Runs the function with the stack in protected mode, so that a script error cannot escape it. The error comes back as
// its text, with a traceback. The state's entry holds meanwhile. Where the period's budget is spent it does not run the
// function (see `skipsCalls`).
Result<> protect(lua_State* state, void (*function)(lua_State*, void*), void* context);

template <class F>
Result<> protect(lua_State* state, F&& function) {
    return protect(
        state, [](lua_State* inner, void* context) { (*static_cast<std::remove_reference_t<F>*>(context))(inner); },
        &function);
}

} // namespace vosa::lua
