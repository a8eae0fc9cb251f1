#include "script/int_array.h"

#include "lua/class.h"
#include "lua/state.h"
#include "lua/table.h"
#include "script/binding.h"

#include <cmath>

namespace vosa::script {
namespace {

// The elements, each a signed 32-bit integer. A script reads and writes them through `data`, and each access is
// checked.
struct IntElements {
    std::vector<std::int32_t> values;
};

struct IntArray {
    IntElements data;
};

// No array is longer than the largest bitmap has pixels; the package's memory limit comes well before.
constexpr lua_Integer kLongest = host::Bitmap::kMaxPixels;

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

int newIntArray(lua_State* state) {
    const auto refuse = [state](const char* message) {
        lua_pushnil(state);
        lua_pushstring(state, message);
        return 2;
    };
    if (lua_type(state, 1) != LUA_TNUMBER)
        return refuse("Parameter #1 should be a number.");
    if (!(lua_tonumber(state, 1) >= 1))
        return refuse("Parameter #1 should be a positive integer.");
    const auto count = lua::checked<std::size_t>(state, 1, {1, kLongest});
    auto taken = chargeIntArray(state, count);
    return pushIntArray(state, std::vector<std::int32_t>(count), std::move(taken));
}

std::size_t elementCount(const IntElements& elements) {
    return elements.values.size();
}

std::size_t arrayLength(const IntArray& array) {
    return array.data.values.size();
}

// An array is the package's own: nothing of the app's is one.
constexpr Member kElements[] = {
    {"__index", readElement, Access::reads, kFree, Kind::metamethod},
    {"__newindex", writeElement, Access::reads, kFree, Kind::metamethod},
    {"__len", bound<elementCount>, Access::reads, kFree, Kind::metamethod},
};

constexpr Member kArray[] = {
    {"data", recordOf<IntArray, &IntArray::data>, Access::reads, kFree, Kind::getter},
    {"data", bound<assignMember<IntArray, &IntArray::data>>, Access::reads, kFree, Kind::setter},
    {"length", bound<arrayLength>, Access::reads, kFree, Kind::getter},
};

// It charges the array's memory before it is made.
constexpr Member kModule[] = {{"newIntArray", newIntArray, Access::reads, kSized}};
constexpr Declaration kArrays{"arrays", Declaration::Of::module, kModule};

} // namespace

std::shared_ptr<const lua::MemoryCharge> chargeIntArray(lua_State* state, std::size_t count) {
    return std::make_shared<const lua::MemoryCharge>(state, count * sizeof(std::int32_t));
}

int pushIntArray(lua_State* state, std::vector<std::int32_t> elements, std::shared_ptr<const lua::MemoryCharge> taken) {
    lua::push(state, IntArray{{std::move(elements)}});
    lua::charge(state, {-1}, std::move(taken));
    return 1;
}

void bindArrays(lua_State* state) {
    declareClass<IntElements>(state, "int_array_data", kElements);
    declareClass<IntArray>(state, "int_array", kArray);
    declareModule(state, kArrays);
}

} // namespace vosa::script
