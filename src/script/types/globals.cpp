#include "base/rates.h"
#include "host/filesystem.h"
#include "host/log.h"
#include "host/runtime.h"
#include "lua/stack.h"
#include "lua/state.h"
#include "scene/asset_source.h"
#include "script/binding.h"
#include "script/sandbox.h"
#include "script/types/shared.h"
#include "script/types/types.h"

#include <cmath>
#include <optional>

// The global table as a package sees it: what Lua's base library runs differently for a package (loading only text,
// the protected calls, `print` to the log, `require`, `setmetatable` without finalisers, what the collector may be
// asked, and the layout globals), the rest being the library's own; and the helpers that every module of the app can
// call, as a package's modules can too: copies and comparisons of plain tables, a colour's hexadecimal form, and
// printing a table.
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
        lua::spend(state, rates::kInstructionsPerKey);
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
        lua::spend(state, rates::kInstructionsPerKey);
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
        lua::spend(state, rates::kInstructionsPerKey);
        const std::string key = lua::textOf(state, -2);
        LogLine line = prefix;
        line << key;
        if (lua_istable(state, -1)) {
            lua::spend(state, static_cast<std::int64_t>(line.length()) * rates::kInstructionsPerByte);
            dump(state, -1, line << " -> ", depth + 1);
        } else {
            const std::string value = lua::textOf(state, -1);
            lua::spend(state, static_cast<std::int64_t>(line.length() + value.size()) * rates::kInstructionsPerByte);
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

// The endings of a module's file, in the order they are tried.
constexpr const char* kEndings[] = {".raw", ".lua"};

// The values, separated by tabs, as one line with no newline. Nil counts, also at the end. Each byte costs an
// instruction, and the log keeps the start of a line longer than any that the app writes, saying how much it left out.
int print(lua_State* state) {
    LogLine line;
    for (int index = 1; index <= lua_gettop(state); ++index) {
        std::string made;
        std::string_view text;
        if (lua_type(state, index) == LUA_TSTRING) {
            std::size_t size = 0;
            const char* bytes = lua_tolstring(state, index, &size);
            text = {bytes, size};
        } else {
            made = lua::textOf(state, index);
            text = made;
        }
        lua::spend(state, static_cast<std::int64_t>(text.size()) * rates::kInstructionsPerByte);
        line << (index > 1 ? "\t" : "") << text;
    }
    logFor(state, host::LogLevel::info, line);
    return 0;
}

// Refuses compiled chunks, whatever mode the caller asks for, and reads the chunk a slice at a time (lua/chunk.h). A
// text keeps its name by default, as the library gives it. The environment stays optional.
int loadText(lua_State* state) {
    if (!lua_isstring(state, 1) && !lua_isfunction(state, 1))
        return catching(state); // the library's own error
    lua_settop(state, lua_gettop(state) > 3 ? 4 : 3);
    if (lua_isstring(state, 1) && lua_isnil(state, 2)) {
        lua_pushvalue(state, 1);
        lua_replace(state, 2);
    }
    lua::replaceWithSlices(state, 1);
    lua_pushliteral(state, "t");
    lua_replace(state, 3);
    const lua::Compiling compiling(state);
    return catching(state);
}

// Lua runs a message handler with the count hook off when the error came from the hook, that is, when the budget was
// spent: then the message goes on as it is, and the script's handler does not run.
int handleMessage(lua_State* state) {
    if (lua::isStopped(state))
        return 1;
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

// The protected call's `true` and its results, or `false` and the error; `below` counts the values under that `true`.
// Also where a yield within it comes back. A script that catches the error of a spent budget cannot go on: the error
// is raised once more.
int finishCall(lua_State* state, int status, lua_KContext below) {
    if (status == LUA_OK || status == LUA_YIELD)
        return lua_gettop(state) - static_cast<int>(below);
    lua::spend(state, 0);
    lua_pushboolean(state, false);
    lua_insert(state, -2);
    return 2;
}

// The stack becomes: true, f, the arguments; after the call `true` stays below the results.
int pcall(lua_State* state) {
    luaL_checkany(state, 1);
    lua_pushboolean(state, true);
    lua_insert(state, 1);
    constexpr int kBelow = 0;
    return finishCall(state, lua_pcallk(state, lua_gettop(state) - 2, LUA_MULTRET, 0, kBelow, finishCall), kBelow);
}

// `xpcall(f, handler, ...)`, with the handler behind `handleMessage`.
int xpcall(lua_State* state) {
    const int count = lua_gettop(state);
    luaL_checktype(state, 2, LUA_TFUNCTION);
    lua_pushvalue(state, 2);
    lua_pushcclosure(state, handleMessage, 1);
    lua_replace(state, 2);
    // The stack becomes: f, the handler, true, f, the arguments.
    lua_pushboolean(state, true);
    lua_pushvalue(state, 1);
    lua_rotate(state, 3, 2);
    constexpr int kBelow = 2;
    return finishCall(state, lua_pcallk(state, count - 2, LUA_MULTRET, 2, kBelow, finishCall), kBelow);
}

// What the collector may be asked: to collect, step and say how much it holds. Stopping it, or changing its pace or
// mode, could hold the app at a later allocation, where no budget can stop it.
int collectGarbage(lua_State* state) {
    static constexpr const char* kAllowed[] = {"collect", "step", "count", "isrunning", nullptr};
    luaL_checkoption(state, 1, "collect", kAllowed);
    return callLibrary(state);
}

struct Found {
    std::string file;
    Result<std::string> text;
};

// The first of the module's files that exists, read; nothing when there is none.
std::optional<Found> findModuleFile(const std::string& name) {
    for (const char* ending : kEndings) {
        std::string file = moduleFile(name) + ending;
        auto text = scene::readAsset(file);
        const bool exists =
            text || (scene::AssetScope::zipfile() ? !text.error().starts_with("The archive has no entry")
                                                  : host::resources(file).exists());
        if (exists)
            return Found{std::move(file), std::move(text)};
    }
    return std::nullopt;
}

// A module is loaded once for each name it is asked for by: from the preload table, or from its file.
int require(lua_State* state) {
    const std::string name = luaL_checkstring(state, 1);
    lua_settop(state, 1);
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    if (lua_getfield(state, 2, name.c_str()) != LUA_TNIL)
        return 1;
    lua_pop(state, 1);

    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    if (lua_getfield(state, -1, name.c_str()) == LUA_TFUNCTION) {
        lua_call(state, 0, 1);
    } else {
        const auto found = findModuleFile(name);
        if (!found) {
            const std::string file = moduleFile(name);
            return luaL_error(
                state, "module '%s' not found:\n\tno field package.preload['%s']\n\tno file '%s%s'\n\tno file '%s%s'",
                name.c_str(), name.c_str(), file.c_str(), kEndings[0], file.c_str(), kEndings[1]);
        }
        if (!found->text) {
            host::log("Failed to read {}", found->file);
            lua_pushboolean(state, false);
            return 1;
        }
        const std::string& text = *found->text;
        if (lua::loadChunk(state, text, ("=" + found->file).c_str()) != LUA_OK)
            return luaL_error(state, "Loading %s ('%s') failed: %s", name.c_str(), found->file.c_str(),
                              lua_tostring(state, -1));
        lua_call(state, 0, 1);
    }
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_pushboolean(state, true);
    }
    lua_pushvalue(state, -1);
    lua_setfield(state, 2, name.c_str());
    return 1;
}

// The library's `setmetatable`, but for finalisers: Lua runs them where the hook is off, and so where no bound can stop
// them, so a script may set none. A table is marked for finalisation only when its metatable is set with a `__gc` in
// it, whatever its value, so a placeholder counts too, and one written later marks nothing.
int setMetatable(lua_State* state) {
    luaL_checktype(state, 1, LUA_TTABLE);
    const int type = lua_type(state, 2);
    luaL_argexpected(state, type == LUA_TNIL || type == LUA_TTABLE, 2, "nil or table");
    if (type == LUA_TTABLE) {
        lua_pushliteral(state, "__gc");
        const bool finalised = lua_rawget(state, 2) != LUA_TNIL;
        lua_pop(state, 1);
        if (finalised)
            lua::stop(state, lua::Stop::finaliser);
    }
    if (luaL_getmetafield(state, 1, "__metatable") != LUA_TNIL)
        return luaL_error(state, "cannot change a protected metatable");
    lua_settop(state, 2);
    lua_setmetatable(state, 1);
    return 1;
}

void pushPoint(lua_State* state, Point point) {
    lua_createtable(state, 0, 2);
    lua::pushNumber(state, point.x);
    lua_setfield(state, -2, "x");
    lua::pushNumber(state, point.y);
    lua_setfield(state, -2, "y");
}

// The globals that follow the layout, which an offscreen layer changes while it renders, and the package archive.
int readGlobal(lua_State* state) {
    if (lua_type(state, 2) != LUA_TSTRING) {
        lua_pushnil(state);
        return 1;
    }
    std::size_t length = 0;
    const char* bytes = lua_tolstring(state, 2, &length);
    const std::string_view name(bytes, length);
    const host::Layout& layout = host::layout();
    if (name == "zipfile")
        pushZipfile(state);
    else if (name == "screenWidth")
        lua::pushNumber(state, layout.screenWidth);
    else if (name == "screenHeight")
        lua::pushNumber(state, layout.screenHeight);
    else if (name == "layoutWidth")
        lua::pushNumber(state, layout.layoutWidth);
    else if (name == "layoutHeight")
        lua::pushNumber(state, layout.layoutHeight);
    else if (name == "layoutScale")
        pushPoint(state, layout.layoutScale);
    else if (name == "layoutOffset")
        pushPoint(state, layout.layoutOffset);
    else
        lua_pushnil(state);
    return 1;
}

constexpr Member kGlobals[] = {
    // What the base library runs differently for a package.
    {"load", loadText, kReads, kSized},
    plainMember("pcall", pcall, kFree),
    plainMember("xpcall", xpcall, kFree),
    {"print", print, kReads, kSized},
    {"require", require, kReads, kSized},
    {"setmetatable", setMetatable, kReads, kFree},
    {"collectgarbage", collectGarbage, kReads, kFree},
    // The layout globals, which follow the screen.
    {"__index", readGlobal, kReads, kFree, Kind::metamethod},
    // The main script's helpers, which walk their tables and spend as they go.
    {"shallowCopy", shallowCopy, Access::reads, Cost::sized()},
    {"recursive_compare", recursiveCompare, Access::reads, Cost::sized()},
    {"rgb2hex", rgb2hex, Access::reads, Cost::fixed(0)},
    {"print_r", printR, Access::reads, Cost::sized()},
};

} // namespace

const Declaration kGlobalsDeclaration{LUA_GNAME, Declaration::Of::library, kGlobals};

} // namespace vosa::script::types
