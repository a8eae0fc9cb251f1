/*
 * Builds the metatable through which a script reaches a C++ object's members. defineClass binds
 * the tables of getters, methods and setters as upvalues to the shared read and write functions.
 * addMember and inherit fill those same tables afterwards, so a member added later is found at
 * once. fillFields initialises an object by position, from a separate list of setters.
 */
#include "lua/class.h"

namespace vosa::lua {
namespace {

// The tables that a class keeps in its metatable. The last lists the setters in the order they were bound.
constexpr const char* kMethods = "methods";
constexpr const char* kGetters = "getters";
constexpr const char* kSetters = "setters";
constexpr const char* kOrder = "order";

// Looks up the key at stack index 2 in an upvalue table. The result stays on the stack even when
// it is nil.
bool pushMember(lua_State* state, int upvalue) {
    lua_pushvalue(state, 2);
    return lua_rawget(state, lua_upvalueindex(upvalue)) != LUA_TNIL;
}

// Getters, then the fields that the script added, then methods: a function that a script assigns to a method's name
// replaces that method on the one object.
int read(lua_State* state) {
    if (pushMember(state, 1)) {
        lua_pushvalue(state, 1);
        lua_call(state, 1, 1);
        return 1;
    }
    pushFields(state, 1, false);
    if (lua_istable(state, -1)) {
        lua_pushvalue(state, 2);
        if (lua_rawget(state, -2) != LUA_TNIL)
            return 1;
    }
    pushMember(state, 2);
    return 1;
}

int write(lua_State* state) {
    if (!pushMember(state, 1)) {
        if (!isExtensible(state, 1))
            return luaL_error(state, "Type '%s' does not contain field: '%s'", luaL_typename(state, 1),
                              luaL_tolstring(state, 2, nullptr));
        pushFields(state, 1, true);
        lua_pushvalue(state, 2);
        lua_pushvalue(state, 3);
        lua_rawset(state, -3);
        return 0;
    }
    lua_pushvalue(state, 1);
    lua_pushvalue(state, 3);
    lua_call(state, 2, 0);
    return 0;
}

// Leaves only the named table on the stack, and creates it empty in the metatable if it is not
// there yet.
void pushTable(lua_State* state, const Type& type, const char* table) {
    pushMetatable(state, type);
    luaL_getsubtable(state, -1, table);
    lua_remove(state, -2);
}

} // namespace

void detail::defineClass(lua_State* state, const Type& type) {
    newMetatable(state, type);
    pushTable(state, type, kGetters);
    pushTable(state, type, kMethods);
    lua_pushcclosure(state, read, 2);
    lua_setfield(state, -2, "__index");
    pushTable(state, type, kSetters);
    lua_pushcclosure(state, write, 1);
    lua_setfield(state, -2, "__newindex");
    lua_pop(state, 1);
}

// Copies the parent's entries, so members bound to the parent later are not passed on, and a name
// the type already has is overwritten. The setter order is not copied: fillFields counts only the
// type's own setters.
void detail::inherit(lua_State* state, const Type& type) {
    for (const char* table : {kMethods, kGetters, kSetters}) {
        pushTable(state, type, table);
        pushTable(state, *type.parent, table);
        for (lua_pushnil(state); lua_next(state, -2);) {
            lua_pushvalue(state, -2);
            lua_insert(state, -2);
            lua_rawset(state, -5);
        }
        lua_pop(state, 2);
    }
}

void detail::addMember(lua_State* state, const Type& type, Member kind, const char* name) {
    if (kind == Member::setter) {
        pushTable(state, type, kOrder);
        lua_pushvalue(state, -2);
        // Appends at the end: the first setter bound gets 1, the next 2. Binding a name again adds
        // a second entry.
        lua_rawseti(state, -2, luaL_len(state, -2) + 1);
        lua_pop(state, 1);
    }
    switch (kind) {
    case Member::method: pushTable(state, type, kMethods); break;
    case Member::getter: pushTable(state, type, kGetters); break;
    case Member::setter: pushTable(state, type, kSetters); break;
    case Member::metamethod: pushMetatable(state, type); break;
    }
    lua_insert(state, -2);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

bool detail::isDispatch(lua_State* state, int index) {
    const lua_CFunction function = lua_tocfunction(state, index);
    return function == read || function == write;
}

int fillFields(lua_State* state, const Type& type) {
    const int object = lua_gettop(state);
    pushTable(state, type, kOrder);
    // With three arguments the object is at index 4, so 4 - 1 is compared with the number of
    // setters.
    if (object - 1 > luaL_len(state, -1))
        return luaL_error(state, "too many initializers for %s", type.name);
    for (int argument = 1; argument < object; ++argument) {
        // A nil argument leaves its field as it was but still uses up its position.
        if (lua_isnil(state, argument))
            continue;
        lua_rawgeti(state, -1, argument);
        lua_pushvalue(state, object);
        lua_pushvalue(state, argument);
        lua_call(state, 2, 0);
    }
    lua_pop(state, 1);
    return 1;
}

} // namespace vosa::lua
