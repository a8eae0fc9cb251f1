/*
 * Keeps a callable's bytes behind its invoker in one userdata, the closure's upvalue, and turns a
 * std::exception thrown during the call into a script error.
 */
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

} // namespace

void pushFunction(lua_State* state, Invoker invoker, const void* function, size_t size) {
    auto* stored = new (lua_newuserdatauv(state, sizeof invoker + size, 0)) Invoker(invoker);
    // Copying bytes is enough, and no finaliser is needed, since the template accepts only
    // trivially copyable functions.
    std::memcpy(stored + 1, function, size);
    lua_pushcclosure(state, run, 1);
}

} // namespace vosa::lua::detail
