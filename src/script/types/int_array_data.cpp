#include "script/types/shared.h"
#include "script/types/types.h"

#include <cmath>

namespace vosa::script::types {
namespace {

// An index picks one element, so it is a whole number within the array.
std::size_t elementIndex(lua_State* state, const IntElements& elements) {
    if (lua_type(state, 2) != LUA_TNUMBER)
        luaL_error(state, "Index should be a number");
    lua_Integer index = 0;
    if (!lua_isinteger(state, 2)) {
        const lua_Number number = lua_tonumber(state, 2);
        if (number != std::floor(number) || !lua_numbertointeger(number, &index))
            luaL_error(state, "Index out of bounds: %s", lua_tostring(state, 2));
    } else {
        index = lua_tointeger(state, 2);
    }
    if (index < 0 || index >= static_cast<lua_Integer>(elements.values.size()))
        luaL_error(state, "Index out of bounds: %s", lua_tostring(state, 2));
    return static_cast<std::size_t>(index);
}

int readElement(lua_State* state) {
    const auto& elements = lua::get<IntElements>(state, 1);
    lua_pushinteger(state, elements.values[elementIndex(state, elements)]);
    return 1;
}

// A value is stored as a signed 32-bit integer; one given as unsigned, such as a packed colour, wraps as C's does.
int writeElement(lua_State* state) {
    auto& elements = lua::get<IntElements>(state, 1);
    const std::size_t index = elementIndex(state, elements);
    if (lua_type(state, 3) != LUA_TNUMBER)
        luaL_error(state, "Value should be a number");
    constexpr lua::Range kStored{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max()};
    elements.values[index] =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(lua::checkInteger(state, 3, kStored)));
    return 0;
}

std::size_t elementCount(const IntElements& elements) {
    return elements.values.size();
}

// An array is the package's own: nothing of the app's is one.
constexpr Member kElements[] = {
    {"__index", readElement, Access::reads, kFree, Kind::metamethod},
    {"__newindex", writeElement, Access::reads, kFree, Kind::metamethod},
    {"__len", bound<elementCount>, Access::reads, kFree, Kind::metamethod},
};

} // namespace

void declareIntArrayDataClass(lua_State* state) {
    declareClass<IntElements>(state, "int_array_data", kElements);
}

} // namespace vosa::script::types
