#pragma once

#include "base/rates.h"

#include <lua.hpp>

#include <array>
#include <atomic>
#include <cstddef>

// The threads of scripts that run on this thread now, innermost last, and how the one that runs is made to stop
// wherever it is. A protected call pushes the thread that it runs, and a coroutine that a script resumes pushes
// itself. A signal handler reads the list on the very thread that writes it, so it is plain thread-local data.
namespace vosa::lua {

// What a script's thread does at the instruction at which it was interrupted, and what a thread that a script resumes
// or closes is let do first. A state's budget is its checkpoint (budget.h): it counts the instructions, and where the
// state is stopped raises its error. A thread of a state that has none goes on with no hook.
class Checkpoint {
public:
    virtual void atInstruction(lua_State* thread) = 0;
    virtual void atResumption(lua_State* caller) = 0;

protected:
    ~Checkpoint() = default;
};

// Registers the state's checkpoint, or removes it with null, as the state closes.
void setCheckpoint(lua_State* state, Checkpoint* checkpoint);

// Has the thread reach its checkpoint at its next instruction, wherever it is. Lua allows this from a signal handler
// on the thread that runs the state, which is how its own interpreter stops a script.
void interrupt(lua_State* thread);

// The same for the innermost running thread, if there is one: safe in a signal handler.
void interruptInnermost();

// The same for every running thread.
void interruptAll();

// Has the thread reach its checkpoint after every so many instructions, or not at all with 0, until it is
// interrupted.
void reachEvery(lua_State* thread, int instructions);

namespace detail {
struct Running {
    std::array<lua_State*, rates::kMostRunningThreads> threads{};
    std::atomic<int> count = 0;
};
extern constinit thread_local Running running [[gnu::tls_model("initial-exec")]];
} // namespace detail

// How many threads run within one another on this thread now.
inline int runningCount() {
    return detail::running.count.load(std::memory_order_relaxed);
}

// Pushes the thread on the list, or refuses where the list is full (rates::kMostRunningThreads); and pops the
// innermost. Inline, as every call into a state does both.
[[nodiscard]] inline bool enterThread(lua_State* thread) {
    detail::Running& running = detail::running;
    const int count = running.count.load(std::memory_order_relaxed);
    if (count >= rates::kMostRunningThreads)
        return false;
    running.threads[static_cast<std::size_t>(count)] = thread;
    std::atomic_signal_fence(std::memory_order_release);
    running.count.store(count + 1, std::memory_order_relaxed);
    return true;
}

inline void leaveThread() {
    detail::running.count.store(detail::running.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
}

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

} // namespace vosa::lua
