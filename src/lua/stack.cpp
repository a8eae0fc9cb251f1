/*
 * Helpers that move numbers, text and registry tables across the Lua stack.
 */
#include "lua/stack.h"

#include <cmath>

namespace vosa::lua {
namespace {

// Larger numbers stay floats: as integers, their products would wrap round.
constexpr double kLargestWhole = 1U << 31;

} // namespace

void pushNumber(lua_State* state, double number) {
    // NaN fails the first comparison and stays a float; 3.0 becomes the integer 3.
    if (std::abs(number) <= kLargestWhole && number == std::trunc(number))
        lua_pushinteger(state, static_cast<lua_Integer>(number));
    else
        lua_pushnumber(state, number);
}

std::string textOf(lua_State* state, int index) {
    // Both branches push one string, so the single pop balances either.
    std::string text = lua_isnone(state, index) ? lua_pushliteral(state, "nil") : luaL_tolstring(state, index, nullptr);
    lua_pop(state, 1);
    return text;
}

void pushRegistryTable(lua_State* state, const void* key) {
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, key) == LUA_TTABLE)
        return;
    lua_pop(state, 1);
    lua_newtable(state);
    // lua_rawsetp pops one reference; the other stays on top for the caller.
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, key);
}

} // namespace vosa::lua
