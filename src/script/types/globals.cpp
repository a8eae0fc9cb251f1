#include "base/rates.h"
#include "host/log.h"
#include "lua/state.h"
#include "script/binding.h"
#include "script/types/types.h"

#include <cmath>

// The helpers that every module of the app can call, as a package's modules can too: copies and comparisons of plain
// tables, a colour's hexadecimal form, and printing a table.
namespace vosa::script::types {
namespace {

constexpr int kDeepest = rates::kDeepestPrinted;

void enter(lua_State* state, int depth) {
    if (depth > kDeepest)
        luaL_error(state, "tables nested more than %d deep", kDeepest);
    luaL_checkstack(state, 8, "tables nested too deep");
}

// Leaves the copy of the value at a stack index on the stack: a new table for a table, whose values that are tables
// are copied in turn; any other value as it is. Keys are taken over, and so is no metatable.
void pushCopy(lua_State* state, int index, int depth) {
    index = lua_absindex(state, index);
    if (!lua_istable(state, index)) {
        lua_pushvalue(state, index);
        return;
    }
    enter(state, depth);
    lua_newtable(state);
    for (lua_pushnil(state); lua_next(state, index); lua_pop(state, 1)) {
        lua::spend(state, 1);
        lua_pushvalue(state, -2);
        pushCopy(state, -2, depth + 1);
        lua_rawset(state, -5);
    }
}

int shallowCopy(lua_State* state) {
    lua_settop(state, 1);
    pushCopy(state, 1, 0);
    return 1;
}

bool equal(lua_State* state, int a, int b, int depth);

// Every key of the table at `a` has a value that equals the one under that key at `b`.
bool covers(lua_State* state, int a, int b, int depth) {
    for (lua_pushnil(state); lua_next(state, a); lua_pop(state, 1)) {
        lua::spend(state, 1);
        lua_pushvalue(state, -2);
        lua_rawget(state, b);
        const bool same = equal(state, -2, -1, depth + 1);
        lua_pop(state, 1);
        if (!same) {
            lua_pop(state, 2);
            return false;
        }
    }
    return true;
}

// Nil equals nothing, not even nil. Tables are equal when their metatables are (or neither has one) and each key of
// either has equal values in both.
bool equal(lua_State* state, int a, int b, int depth) {
    a = lua_absindex(state, a);
    b = lua_absindex(state, b);
    if (lua_isnil(state, a) || lua_isnil(state, b))
        return false;
    if (lua_rawequal(state, a, b))
        return true;
    if (!lua_istable(state, a) || !lua_istable(state, b))
        return false;
    enter(state, depth);
    if (!lua_getmetatable(state, a))
        lua_pushnil(state);
    if (!lua_getmetatable(state, b))
        lua_pushnil(state);
    const bool kindA = !lua_isnil(state, -2);
    if (kindA != !lua_isnil(state, -1)) {
        lua_pop(state, 2);
        return false;
    }
    if (!kindA)
        lua_pop(state, 2);
    else {
        const bool sameKind = equal(state, -2, -1, depth + 1);
        lua_pop(state, 2);
        if (!sameKind)
            return false;
    }
    return covers(state, a, b, depth) && covers(state, b, a, depth);
}

int recursiveCompare(lua_State* state) {
    lua_settop(state, 2);
    lua_pushboolean(state, equal(state, 1, 2, 0));
    return 1;
}

// Six upper-case hexadecimal digits, two for each channel from 0 to 1, in the order red, green and blue, of a table or
// of a node's own colour record.
int rgb2hex(lua_State* state) {
    luaL_argexpected(state, lua_istable(state, 1) || lua::toObject(state, 1, lua::typeOf<Color>), 1, "colour");
    std::array<int, 3> levels{};
    for (int channel = 0; channel < 3; ++channel) {
        const char* name = std::array{"red", "green", "blue"}[channel];
        lua_getfield(state, 1, name);
        levels[channel] = lua::checked<int>(std::floor(luaL_checknumber(state, -1) * 255), name, {0, 255});
        lua_pop(state, 1);
    }
    lua::push(state, fmt::format("{:02X}{:02X}{:02X}", levels[0], levels[1], levels[2]));
    return 1;
}

// Logs what a table holds, key by key, with the keys of the tables that hold it before each one. Each line is cut as
// the log cuts a package's lines, and so is the prefix that it starts with; every byte of a line costs an instruction.
void dump(lua_State* state, int index, const LogLine& prefix, int depth) {
    enter(state, depth);
    index = lua_absindex(state, index);
    for (lua_pushnil(state); lua_next(state, index); lua_pop(state, 1)) {
        lua::spend(state, 1);
        const std::string key = lua::textOf(state, -2);
        LogLine line = prefix;
        line << key;
        if (lua_istable(state, -1)) {
            lua::spend(state, static_cast<std::int64_t>(line.length()));
            dump(state, -1, line << " -> ", depth + 1);
        } else {
            const std::string value = lua::textOf(state, -1);
            lua::spend(state, static_cast<std::int64_t>(line.length() + value.size()));
            logFor(state, host::LogLevel::info, line << "\t" << value);
        }
    }
}

int printR(lua_State* state) {
    if (!lua_istable(state, 1)) {
        logFor(state, host::LogLevel::info, {lua_isnoneornil(state, 1) ? std::string("nil") : lua::textOf(state, 1)});
        return 0;
    }
    LogLine prefix;
    prefix << luaL_optstring(state, 2, "");
    dump(state, 1, prefix, 0);
    return 0;
}

// The main script's helpers, which walk their tables and spend as they go.
constexpr Member kGlobals[] = {
    {"shallowCopy", shallowCopy, Access::reads, Cost::sized()},
    {"recursive_compare", recursiveCompare, Access::reads, Cost::sized()},
    {"rgb2hex", rgb2hex, Access::reads, Cost::fixed(0)},
    {"print_r", printR, Access::reads, Cost::sized()},
};

} // namespace

const Declaration kGlobalsDeclaration{LUA_GNAME, Declaration::Of::library, kGlobals};

} // namespace vosa::script::types
