#include "base/rates.h"
#include "base/strings.h"
#include "base/utf8.h"
#include "lua/state.h"
#include "script/binding.h"
#include "script/types/types.h"

// Two more text functions of `string`.
namespace vosa::script::types {
namespace {

// The bytes of the first argument, where it is a text.
std::int64_t firstTextLength(lua_State* state) {
    return lua_type(state, 1) == LUA_TSTRING ? static_cast<std::int64_t>(lua_rawlen(state, 1)) : 0;
}

// A text without its leading and trailing white space, at an instruction a byte; any other value as it is.
int trimmed(lua_State* state) {
    lua_settop(state, 1);
    if (lua_type(state, 1) != LUA_TSTRING)
        return 1;
    std::size_t length = 0;
    const char* text = lua_tolstring(state, 1, &length);
    const std::string_view inner = trim({text, length});
    lua_pushlstring(state, inner.data(), inner.size());
    return 1;
}

std::int64_t uppercasedCost(lua_State* state) {
    return firstTextLength(state) * rates::kInstructionsPerUppercasedByte;
}

// Upper case, the Estonian and Russian letters among them.
int uppercase(lua_State* state) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    lua::push(state, utf8::uppercase({text, length}));
    return 1;
}

constexpr Member kStringHelpers[] = {
    {"trim", trimmed, Access::reads, Cost::fromArguments(firstTextLength)},
    {"uppercase", uppercase, Access::reads, Cost::fromArguments(uppercasedCost)},
};

} // namespace

const Declaration kStringHelpersDeclaration{LUA_STRLIBNAME, Declaration::Of::library, kStringHelpers};

} // namespace vosa::script::types
