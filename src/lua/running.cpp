#include "lua/running.h"

namespace vosa::lua {

constinit thread_local detail::Running detail::running [[gnu::tls_model("initial-exec")]];

namespace {

using detail::running;

// Its address is the registry's key of the state's checkpoint.
constexpr char kCheckpoint = 0;

// Found in the registry, which every thread of a state shares: a hook runs only where a thread was interrupted, or
// every so many instructions where a test counts them.
Checkpoint* checkpointOf(lua_State* thread) {
    Checkpoint* checkpoint = lua_rawgetp(thread, LUA_REGISTRYINDEX, &kCheckpoint) == LUA_TLIGHTUSERDATA
                                 ? static_cast<Checkpoint*>(lua_touserdata(thread, -1))
                                 : nullptr;
    lua_pop(thread, 1);
    return checkpoint;
}

void reach(lua_State* thread, lua_Debug*) {
    if (Checkpoint* checkpoint = checkpointOf(thread))
        checkpoint->atInstruction(thread);
    else
        lua_sethook(thread, nullptr, 0, 0);
}

} // namespace

void setCheckpoint(lua_State* state, Checkpoint* checkpoint) {
    if (checkpoint)
        lua_pushlightuserdata(state, checkpoint);
    else
        lua_pushnil(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kCheckpoint);
}

void interrupt(lua_State* thread) {
    lua_sethook(thread, reach, LUA_MASKCOUNT | LUA_MASKCALL, 1);
}

void interruptInnermost() {
    const int count = running.count.load(std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_acquire);
    if (count > 0)
        interrupt(running.threads[static_cast<std::size_t>(count - 1)]);
}

void interruptAll() {
    const int count = running.count.load(std::memory_order_relaxed);
    for (int index = 0; index < count; ++index)
        interrupt(running.threads[static_cast<std::size_t>(index)]);
}

void reachEvery(lua_State* thread, int instructions) {
    if (instructions > 0)
        lua_sethook(thread, reach, LUA_MASKCOUNT, instructions);
    else
        lua_sethook(thread, nullptr, 0, 0);
}

RunningThread::RunningThread(lua_State* caller, lua_State* thread) {
    if (Checkpoint* checkpoint = checkpointOf(caller))
        checkpoint->atResumption(caller);
    if (!enterThread(thread))
        luaL_error(caller, "too many coroutines within one another");
    thread_ = thread;
}

RunningThread::~RunningThread() {
    if (thread_)
        leaveThread();
}

} // namespace vosa::lua
