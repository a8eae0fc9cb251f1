/*
 * Lets scripts index C++ arrays, and lets C++ read elements from such an array or from a plain
 * table. Indexing checks the range, then calls the read or write function that the Array carries,
 * which knows the element type.
 */
#include "lua/array.h"

namespace vosa::lua {
namespace {

const Array& self(lua_State* state) {
    return *static_cast<const Array*>(checkObject(state, 1, typeOf<Array>));
}

} // namespace

int readElement(lua_State* state) {
    const Array& array = self(state);
    array.read(state, array, checkInteger(state, 2, {0, array.size - 1}));
    return 1;
}

int writeElement(lua_State* state) {
    const Array& array = self(state);
    luaL_argcheck(state, array.write, 1, "the array is read-only");
    array.write(state, array, checkInteger(state, 2, {0, array.size - 1}));
    return 0;
}

int arrayLength(lua_State* state) {
    lua_pushinteger(state, self(state).size);
    return 1;
}

namespace {

constexpr luaL_Reg kMetamethods[] = {
    {"__index", readElement}, {"__newindex", writeElement}, {"__len", arrayLength}, {}};

} // namespace

void Stack<Array>::push(lua_State* state, const Array& array) {
    // On the first push the lookup's nil stays below the new metatable: the inner pop drops the
    // metatable, and the outer one the nil.
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &typeOf<Array>) == LUA_TNIL) {
        typeOf<Array>.name = "array";
        newMetatable(state, typeOf<Array>);
        luaL_setfuncs(state, kMetamethods, 0);
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    pushHandle(state, typeOf<Array>, std::make_shared<Array>(array));
}

bool pushElement(lua_State* state, int index, lua_Integer position) {
    if (const auto* array = static_cast<const Array*>(toObject(state, index, typeOf<Array>))) {
        if (position < array->size)
            array->read(state, *array, position);
        return position < array->size;
    }
    luaL_checktype(state, index, LUA_TTABLE);
    // A value at 0 makes the table count from 0, otherwise from 1, so position 1 of {a, b} is
    // index 2.
    const int first = lua_rawgeti(state, index, 0) == LUA_TNIL ? 1 : 0;
    lua_pop(state, 1);
    if (lua_rawgeti(state, index, first + position) != LUA_TNIL)
        return true;
    lua_pop(state, 1);
    return false;
}

} // namespace vosa::lua
