#include "script/metatables.h"

#include "lua/state.h"

#include <lua.hpp>

#include <cstdlib>
#include <string_view>

namespace vosa::script {
namespace {

// The registry's keys: the forwarders of the events, and the guard of a metatable that has no metatable of its own. In
// a guard, a key of its own holds the metatable that it stands for, or false.
constexpr char kForwarders = 0;
constexpr char kNoMetatable = 0;
constexpr char kStandsFor = 0;

// How the library treats an event that a metatable does not have, which a guard must do in its place.
enum class Kind {
    index,
    newIndex,
    call,
    length,
    toString,
    pairs,
    close,
    negate,
    complement,
    arithmetic,
    bitwise,
    concat,
    equal,
    order
};

struct Event {
    const char* name;
    Kind kind;
};

constexpr Event kEvents[] = {
    {"__index", Kind::index},     {"__newindex", Kind::newIndex}, {"__call", Kind::call},
    {"__len", Kind::length},      {"__tostring", Kind::toString}, {"__pairs", Kind::pairs},
    {"__close", Kind::close},     {"__unm", Kind::negate},        {"__bnot", Kind::complement},
    {"__add", Kind::arithmetic},  {"__sub", Kind::arithmetic},    {"__mul", Kind::arithmetic},
    {"__div", Kind::arithmetic},  {"__mod", Kind::arithmetic},    {"__pow", Kind::arithmetic},
    {"__idiv", Kind::arithmetic}, {"__band", Kind::bitwise},      {"__bor", Kind::bitwise},
    {"__bxor", Kind::bitwise},    {"__shl", Kind::bitwise},       {"__shr", Kind::bitwise},
    {"__concat", Kind::concat},   {"__eq", Kind::equal},          {"__lt", Kind::order},
    {"__le", Kind::order},
};
constexpr int kNewIndex = 1;

bool isGuard(lua_State* state, int index) {
    const bool guard = lua_rawgetp(state, index, &kStandsFor) != LUA_TNIL;
    lua_pop(state, 1);
    return guard;
}

// Whether the value at the index is a table in use as a metatable, whose own metatable is a guard.
bool isGuarded(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TTABLE || !lua_getmetatable(state, index))
        return false;
    const bool guarded = isGuard(state, -1);
    lua_pop(state, 1);
    return guarded;
}

// The raw field of the table at the index, pushed when it is there.
int pushField(lua_State* state, int index, const char* key) {
    index = lua_absindex(state, index);
    lua_pushstring(state, key);
    const int type = lua_rawget(state, index);
    if (type == LUA_TNIL)
        lua_pop(state, 1);
    return type;
}

} // namespace

void pushOwnMetatable(lua_State* state, int index) {
    if (!lua_getmetatable(state, index))
        return lua_pushnil(state);
    if (lua_rawgetp(state, -1, &kStandsFor) == LUA_TNIL)
        return lua_pop(state, 1);
    lua_remove(state, -2);
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        lua_pushnil(state);
    }
}

int pushHandler(lua_State* state, int index, const char* event) {
    pushOwnMetatable(state, index);
    const int type = lua_istable(state, -1) ? pushField(state, -1, event) : LUA_TNIL;
    lua_remove(state, type == LUA_TNIL ? -1 : -2);
    return type;
}

namespace {

bool isModeKey(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TSTRING)
        return false;
    std::size_t length = 0;
    const char* key = lua_tolstring(state, index, &length);
    return std::string_view(key, length) == "__mode";
}

int allResults(lua_State* state, int /*status*/, lua_KContext /*context*/) {
    return lua_gettop(state);
}

// Calls the handler on top of the stack with all the values under it, and gives all its results. A handler may yield.
int callHandler(lua_State* state) {
    lua_insert(state, 1);
    lua_callk(state, lua_gettop(state) - 1, LUA_MULTRET, 0, allResults);
    return lua_gettop(state);
}

int nextOf(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    lua_settop(state, 2);
    if (lua_next(state, 1))
        return 2;
    lua_pushnil(state);
    return 1;
}

// The first of the two operands that is not a number, as the library names it in its error.
int notANumber(lua_State* state) {
    return lua_type(state, 1) == LUA_TNUMBER ? 2 : 1;
}

[[noreturn]] void refuse(lua_State* state, Kind kind) {
    const int operand = notANumber(state);
    switch (kind) {
    case Kind::call: luaL_error(state, "attempt to call a %s value", luaL_typename(state, 1)); break;
    case Kind::negate:
    case Kind::arithmetic:
        luaL_error(state, "attempt to perform arithmetic on a %s value", luaL_typename(state, operand));
        break;
    case Kind::complement:
    case Kind::bitwise:
        luaL_error(state, "attempt to perform bitwise operation on a %s value", luaL_typename(state, operand));
        break;
    case Kind::concat:
        luaL_error(
            state, "attempt to concatenate a %s value",
            luaL_typename(state, lua_type(state, 1) == LUA_TSTRING || lua_type(state, 1) == LUA_TNUMBER ? 2 : 1));
        break;
    default: {
        const char* first = luaL_typename(state, 1);
        const char* second = luaL_typename(state, 2);
        if (std::string_view(first) == second)
            luaL_error(state, "attempt to compare two %s values", first);
        luaL_error(state, "attempt to compare %s with %s", first, second);
    }
    }
    std::abort(); // luaL_error does not return
}

// The handler of an event of two operands. The library asks the first operand, and then the second; it came here
// through a guard, which has every event, so the guarded operand's own metatable is asked in its place.
int pushBinaryHandler(lua_State* state, const char* event) {
    if (!isGuarded(state, 1))
        return pushHandler(state, 2, event);
    if (const int type = pushHandler(state, 1, event); type != LUA_TNIL)
        return type;
    if (isGuarded(state, 2))
        return pushHandler(state, 2, event);
    return luaL_getmetafield(state, 2, event);
}

// A guard's handler of one event: the metatable that it stands for handles it if it can, and else the library's way.
int forward(lua_State* state) {
    const Event& event = kEvents[lua_tointeger(state, lua_upvalueindex(1))];
    switch (event.kind) {
    case Kind::index:
        lua_settop(state, 2);
        switch (pushHandler(state, 1, event.name)) {
        case LUA_TNIL: lua_pushnil(state); return 1;
        case LUA_TFUNCTION: return callHandler(state);
        default:
            lua_insert(state, 2);
            lua_gettable(state, 2);
            return 1;
        }
    case Kind::newIndex:
        lua_settop(state, 3);
        if (isModeKey(state, 2) && !lua_isnil(state, 3))
            lua::stop(state, lua::Stop::weakTable);
        switch (pushHandler(state, 1, event.name)) {
        case LUA_TNIL: lua_rawset(state, 1); return 0;
        case LUA_TFUNCTION: callHandler(state); return 0;
        default:
            lua_insert(state, 2);
            lua_settable(state, 2);
            return 0;
        }
    case Kind::length:
        if (pushHandler(state, 1, event.name) != LUA_TNIL)
            return callHandler(state);
        lua_pushinteger(state, static_cast<lua_Integer>(lua_rawlen(state, 1)));
        return 1;
    case Kind::toString:
        if (pushHandler(state, 1, event.name) != LUA_TNIL)
            return callHandler(state);
        if (pushHandler(state, 1, "__name") != LUA_TSTRING)
            lua_pushstring(state, luaL_typename(state, 1));
        lua_pushfstring(state, "%s: %p", lua_tostring(state, -1), lua_topointer(state, 1));
        return 1;
    case Kind::pairs:
        if (pushHandler(state, 1, event.name) != LUA_TNIL)
            return callHandler(state);
        lua_pushcfunction(state, nextOf);
        lua_pushvalue(state, 1);
        lua_pushnil(state);
        return 3;
    case Kind::close:
        if (pushHandler(state, 1, event.name) != LUA_TNIL)
            return callHandler(state);
        return 0;
    case Kind::call:
    case Kind::negate:
    case Kind::complement:
        if (pushHandler(state, 1, event.name) != LUA_TNIL)
            return callHandler(state);
        refuse(state, event.kind);
    default:
        lua_settop(state, 2);
        if (pushBinaryHandler(state, event.name) != LUA_TNIL)
            return callHandler(state);
        if (event.kind != Kind::equal)
            refuse(state, event.kind);
        lua_pushboolean(state, false);
        return 1;
    }
}

// Pushes the guard that passes the events on to the metatable at the index, or refuses a mode where it is nil.
void pushGuardFor(lua_State* state, int metatable) {
    metatable = lua_absindex(state, metatable);
    if (lua_isnil(state, metatable)) {
        lua_rawgetp(state, LUA_REGISTRYINDEX, &kNoMetatable);
        return;
    }
    lua_createtable(state, 0, static_cast<int>(std::size(kEvents)) + 1);
    lua_pushvalue(state, metatable);
    lua_rawsetp(state, -2, &kStandsFor);
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kForwarders);
    for (int event = 0; event < static_cast<int>(std::size(kEvents)); ++event) {
        lua_rawgeti(state, -1, event);
        lua_setfield(state, -3, kEvents[event].name);
    }
    lua_pop(state, 1);
}

// Gives the table at the index a guard, once it is in use as a metatable.
void guard(lua_State* state, int index) {
    index = lua_absindex(state, index);
    if (isGuarded(state, index))
        return;
    if (!lua_getmetatable(state, index))
        lua_pushnil(state);
    pushGuardFor(state, -1);
    lua_setmetatable(state, index);
    lua_pop(state, 1);
}

// Lua runs finalisers with the count hook off, where no budget can stop them, so a script may not set one. A table is
// marked for finalisation when its metatable is set with any `__gc` in it, so a placeholder counts too. Nor may it make
// a weak table: the collector settles a chain of weak keys in one step, in time that grows with the square of its
// length, where nothing can stop it.
int setMetatable(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    const int type = lua_type(state, 2);
    luaL_argexpected(state, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table");
    lua_settop(state, 2);
    if (type == LUA_TTABLE) {
        if (pushField(state, 2, "__gc") != LUA_TNIL)
            lua::stop(state, lua::Stop::finaliser);
        if (pushField(state, 2, "__mode") != LUA_TNIL)
            lua::stop(state, lua::Stop::weakTable);
    }
    if (pushHandler(state, 1, "__metatable") != LUA_TNIL)
        return luaL_error(state, "cannot change a protected metatable");
    if (isGuarded(state, 1))
        pushGuardFor(state, 2);
    else
        lua_pushvalue(state, 2);
    lua_setmetatable(state, 1);
    if (type == LUA_TTABLE)
        guard(state, 2);
    lua_settop(state, 1);
    return 1;
}

int getMetatable(lua_State* state) {
    luaL_checkany(state, 1);
    if (pushHandler(state, 1, "__metatable") == LUA_TNIL)
        pushOwnMetatable(state, 1);
    return 1;
}

int rawSet(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    luaL_checkany(state, 2);
    luaL_checkany(state, 3);
    lua_settop(state, 3);
    if (isModeKey(state, 2) && !lua_isnil(state, 3) && isGuarded(state, 1))
        lua::stop(state, lua::Stop::weakTable);
    lua_rawset(state, 1);
    return 1;
}

} // namespace

void guardMetatables(lua_State* state) {
    lua_createtable(state, static_cast<int>(std::size(kEvents)), 0);
    for (int event = 0; event < static_cast<int>(std::size(kEvents)); ++event) {
        lua_pushinteger(state, event);
        lua_pushcclosure(state, forward, 1);
        lua_rawseti(state, -2, event);
    }
    lua_createtable(state, 0, 2);
    lua_pushboolean(state, false);
    lua_rawsetp(state, -2, &kStandsFor);
    lua_rawgeti(state, -2, kNewIndex);
    lua_setfield(state, -2, kEvents[kNewIndex].name);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kNoMetatable);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kForwarders);

    lua_pushglobaltable(state);
    constexpr luaL_Reg kReplaced[] = {
        {"setmetatable", setMetatable}, {"getmetatable", getMetatable}, {"rawset", rawSet}};
    for (const auto& [name, function] : kReplaced) {
        lua_pushcfunction(state, function);
        lua_setfield(state, -2, name);
    }
    if (lua_getmetatable(state, -1)) {
        guard(state, -1);
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

} // namespace vosa::script
