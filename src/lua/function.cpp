#include "lua/function.h"

#include <cstring>

namespace vosa::lua::detail {
namespace {

// The upvalue holds the invoker, and after it the function.
int run(lua_State* state) {
    const auto* invoker = static_cast<const Invoker*>(lua_touserdata(state, lua_upvalueindex(1)));
    try {
        return (*invoker)(state, invoker + 1);
    } catch (const std::exception& error) {
        return luaL_error(state, "%s", error.what());
    }
}

// The same, once the refusal in the second upvalue lets the call through, on the same frame, so that an argument's
// error names the function as before.
int runGuarded(lua_State* state) {
    const auto refusal = reinterpret_cast<Refusal>(lua_touserdata(state, lua_upvalueindex(2)));
    if (const char* complaint = refusal(state, 1))
        return luaL_error(state, "%s", complaint);
    return run(state);
}

} // namespace

void guardFunction(lua_State* state, Refusal refusal) {
    if (lua_tocfunction(state, -1) != run)
        luaL_error(state, "only a bound function is guarded");
    lua_getupvalue(state, -1, 1);
    lua_pushlightuserdata(state, reinterpret_cast<void*>(refusal));
    lua_pushcclosure(state, runGuarded, 2);
    lua_replace(state, -2);
}

void pushFunction(lua_State* state, Invoker invoker, const void* function, size_t size) {
    auto* stored = new (lua_newuserdatauv(state, sizeof invoker + size, 0)) Invoker(invoker);
    std::memcpy(stored + 1, function, size);
    lua_pushcclosure(state, run, 1);
}

} // namespace vosa::lua::detail
