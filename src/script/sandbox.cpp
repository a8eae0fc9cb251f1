#include "script/sandbox.h"

#include "base/rates.h"
#include "host/filesystem.h"
#include "host/log.h"
#include "host/runtime.h"
#include "lua/stack.h"
#include "lua/state.h"
#include "scene/asset_source.h"
#include "script/binding.h"
#include "script/pattern.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace vosa::script {
namespace {

constexpr luaL_Reg kOpened[] = {{LUA_GNAME, luaopen_base},       {LUA_STRLIBNAME, luaopen_string},
                                {LUA_TABLIBNAME, luaopen_table}, {LUA_MATHLIBNAME, luaopen_math},
                                {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_COLIBNAME, luaopen_coroutine}};

// They reach the file system.
constexpr const char* kRemoved[] = {"dofile", "loadfile"};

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
        lua::spend(state, static_cast<std::int64_t>(text.size()));
        line << (index > 1 ? "\t" : "") << text;
    }
    logFor(state, host::LogLevel::info, line);
    return 0;
}

// Calls the library's own function, the row's second upvalue, which takes none of its own, on the closure's frame:
// so the library's errors name the function as a script knows it, as `coroutine.resume` or `load`, and a call costs no
// level of the C stack more than the library's.
int callLibrary(lua_State* state) {
    return lua_tocfunction(state, lua_upvalueindex(2))(state);
}

// The other ways to catch an error, `coroutine.resume`, `coroutine.close` and `load` with a reader function, whose
// failure is a false first result: once the budget is spent, they raise its error.
int catching(lua_State* state) {
    const int results = callLibrary(state);
    if (results == 0 || !lua_toboolean(state, -results))
        lua::spend(state, 0);
    return results;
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

// `coroutine.resume` and `coroutine.close`, which run the coroutine's code, or its closing handlers, on it: while they
// do, it is the thread that a spent budget stops.
int runningCoroutine(lua_State* state) {
    lua_State* thread = lua_tothread(state, 1);
    if (!thread)
        return catching(state);
    const lua::RunningThread resumed(state, thread);
    return catching(state);
}

// The function that `coroutine.wrap` gives, as the library's, except that the coroutine's pending `__close` handlers
// are left alone once the budget is spent in it: Lua would run them with the hook off, where nothing stops them.
int resumeWrapped(lua_State* state) {
    lua_State* thread = lua_tothread(state, ownUpvalue(1));
    const int count = lua_gettop(state);
    if (!lua_checkstack(thread, count))
        return luaL_error(state, "too many arguments to resume");
    lua_xmove(state, thread, count);
    int results = 0;
    int status = [&] {
        const lua::RunningThread resumed(state, thread);
        return lua_resume(thread, state, count, &results);
    }();
    if (status == LUA_OK || status == LUA_YIELD) {
        if (!lua_checkstack(state, results + 1)) {
            lua_pop(thread, results);
            return luaL_error(state, "too many results to resume");
        }
        lua_xmove(thread, state, results);
        return results;
    }
    lua_xmove(thread, state, 1);
    lua::spend(state, 0);
    status = lua_status(thread);
    if (status != LUA_OK && status != LUA_YIELD) {
        const lua::RunningThread closing(state, thread);
        status = lua_resetthread(thread);
        lua_pop(state, 1);
        lua_xmove(thread, state, 1);
    }
    if (status != LUA_ERRMEM && lua_type(state, -1) == LUA_TSTRING) {
        luaL_where(state, 1);
        lua_insert(state, -2);
        lua_concat(state, 2);
    }
    return lua_error(state);
}

constexpr Member kResumeWrapped = {"wrapped", resumeWrapped, Access::reads, kFree, Kind::handedOut};

int wrap(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    lua_State* thread = lua_newthread(state);
    lua_pushvalue(state, 1);
    lua_xmove(state, thread, 1);
    pushDeclared(state, kResumeWrapped, 1);
    return 1;
}

// What the collector may be asked: to collect, step and say how much it holds. Stopping it, or changing its pace or
// mode, could hold the app at a later allocation, where no budget can stop it.
int collectGarbage(lua_State* state) {
    static constexpr const char* kAllowed[] = {"collect", "step", "count", "isrunning", nullptr};
    luaL_checkoption(state, 1, "collect", kAllowed);
    return callLibrary(state);
}

// Where the library's sort compares texts with its own order, each comparison runs in C for the length of the shorter
// text, and once more for each zero byte in it, with no instruction: a list of many references to one long text holds
// the app for seconds in one call. So where the list holds a text that long, or one with a zero byte, it is sorted
// by the same order through this comparison, whose row spends what each comparison reads before it reads it.
std::int64_t comparedCost(lua_State* state) {
    if (lua_type(state, 1) != LUA_TSTRING || lua_type(state, 2) != LUA_TSTRING)
        return 0;
    std::size_t first = 0;
    std::size_t second = 0;
    const char* one = lua_tolstring(state, 1, &first);
    const char* other = lua_tolstring(state, 2, &second);
    const std::string_view shorter = first < second ? std::string_view(one, first) : std::string_view(other, second);
    return static_cast<std::int64_t>(shorter.size() / rates::kComparedBytesPerInstruction) +
           rates::kInstructionsPerComparedZero * std::ranges::count(shorter, '\0');
}

int lessSpent(lua_State* state) {
    lua_pushboolean(state, lua_compare(state, 1, 2, LUA_OPLT));
    return 1;
}

constexpr Member kLessSpent = {"sort's comparison", lessSpent, Access::reads, Cost::fromArguments(comparedCost),
                               Kind::handedOut};

// Whether the list holds a text that makes a comparison dear: one longer than a few words, or with a zero byte. The
// look is spent with the sorting.
bool holdsDearTexts(lua_State* state, lua_Integer count) {
    bool dear = false;
    for (lua_Integer index = 1; index <= count && !dear; ++index) {
        if (lua_rawgeti(state, 1, index) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* text = lua_tolstring(state, -1, &length);
            dear = length > rates::kLongestCheaplyComparedText || std::memchr(text, '\0', length) != nullptr;
        }
        lua_pop(state, 1);
    }
    return dear;
}

// The length of the list that `sort` sorts, or nothing for one whose `__len` gives it.
std::optional<lua_Integer> sortedCount(lua_State* state) {
    if (lua_type(state, 1) != LUA_TTABLE)
        return std::nullopt;
    if (luaL_getmetafield(state, 1, "__len") != LUA_TNIL) {
        lua_pop(state, 1);
        return std::nullopt;
    }
    return static_cast<lua_Integer>(lua_rawlen(state, 1));
}

// Sorting runs in C, and compares numbers and texts with no instruction: it costs about as much as four instructions
// for each comparison it may make, and one for each element that the look for dear texts reads, spent before it
// starts. A length that `__len` gives is not asked for here, since the library asks for it once; the elements of such a
// list are as many as the heap's limit lets a table hold, or come from `__index`, which counts as a call.
std::int64_t sortCost(lua_State* state) {
    const auto count = static_cast<double>(sortedCount(state).value_or(0));
    if (count <= 1)
        return 0;
    const double looked = lua_isnoneornil(state, 2) ? count : 0;
    return static_cast<std::int64_t>(
        std::min(count * std::log2(count) * rates::kInstructionsPerComparison + looked, 0x1p62));
}

int sort(lua_State* state) {
    const lua_Integer count = sortedCount(state).value_or(0);
    if (count > 1 && lua_isnoneornil(state, 2) && holdsDearTexts(state, count)) {
        lua_settop(state, 1);
        pushDeclared(state, kLessSpent);
    }
    return callLibrary(state);
}

// `string.format`, as the library's, but that each text that `%q` quotes is spent first by its bytes: the library
// writes each control byte of it through the C library's formatting, in one call that no hook can stop.
std::int64_t quotedCost(lua_State* state) {
    if (lua_type(state, 1) != LUA_TSTRING)
        return 0;
    std::size_t length = 0;
    const char* text = lua_tolstring(state, 1, &length);
    const std::string_view directives(text, length);
    std::int64_t cost = 0;
    int argument = 1;
    for (std::size_t at = directives.find('%'); at != std::string_view::npos; at = directives.find('%', at + 1)) {
        if (++at < directives.size() && directives[at] == '%')
            continue;
        ++argument;
        at = directives.find_first_not_of("-+ #0123456789.", at);
        if (at == std::string_view::npos)
            break;
        if (directives[at] != 'q' || lua_type(state, argument) != LUA_TSTRING)
            continue;
        std::size_t size = 0;
        const char* quoted = lua_tolstring(state, argument, &size);
        const auto controls = std::count_if(
            quoted, quoted + size, [](char byte) { return std::iscntrl(static_cast<unsigned char>(byte)) != 0; });
        cost += static_cast<std::int64_t>(size / rates::kQuotedBytesPerInstruction) +
                controls * rates::kInstructionsPerQuotedControl;
    }
    return cost;
}

// The library's loops that run in C for a count that a script gives, and that no limit of memory bounds, count
// against the budget, one instruction for each time round, so that `table.move({}, 1, 2^40, 2)` cannot hold the app.
std::int64_t movedCount(lua_State* state) {
    const lua_Integer first = luaL_checkinteger(state, 2);
    const lua_Integer last = luaL_checkinteger(state, 3);
    luaL_checkinteger(state, 4);
    if (last < first)
        return 0;
    const lua_Unsigned count = static_cast<lua_Unsigned>(last) - static_cast<lua_Unsigned>(first);
    return static_cast<std::int64_t>(std::min<lua_Unsigned>(count, LUA_MAXINTEGER - 1) + 1);
}

// `table.insert` and `table.remove`, as the library's, but that they go along the table's length, which its `__len`
// may make anything, only after counting it against the budget. They are the library's own steps, so that an ordinary
// list pays for no second call.
namespace list {

// What a list must let a script do with it where it is not a table: the library asks its metatable for these fields.
void checkList(lua_State* state) {
    if (lua_type(state, 1) == LUA_TTABLE)
        return;
    bool usable = lua_getmetatable(state, 1) != 0;
    for (const char* field : {"__index", "__newindex", "__len"}) {
        if (!usable)
            break;
        lua_pushstring(state, field);
        usable = lua_rawget(state, -2) != LUA_TNIL;
        lua_pop(state, 1);
    }
    if (usable)
        lua_pop(state, 1);
    else
        luaL_checktype(state, 1, LUA_TTABLE);
}

// The list's length, spent where its `__len` says it.
lua_Integer lengthOf(lua_State* state) {
    checkList(state);
    const bool told = luaL_getmetafield(state, 1, "__len") != LUA_TNIL;
    if (told)
        lua_pop(state, 1);
    const lua_Integer length = luaL_len(state, 1);
    if (told)
        lua::spend(state, std::max<lua_Integer>(length, 0));
    return length;
}

int insert(lua_State* state) {
    const lua_Integer end = static_cast<lua_Integer>(static_cast<lua_Unsigned>(lengthOf(state)) + 1u);
    lua_Integer position = end;
    switch (lua_gettop(state)) {
    case 2: break;
    case 3:
        position = luaL_checkinteger(state, 2);
        luaL_argcheck(state, static_cast<lua_Unsigned>(position) - 1u < static_cast<lua_Unsigned>(end), 2,
                      "position out of bounds");
        for (lua_Integer index = end; index > position; --index) {
            lua_geti(state, 1, index - 1);
            lua_seti(state, 1, index);
        }
        break;
    default: return luaL_error(state, "wrong number of arguments to 'insert'");
    }
    lua_seti(state, 1, position);
    return 0;
}

int remove(lua_State* state) {
    const lua_Integer size = lengthOf(state);
    lua_Integer position = luaL_optinteger(state, 2, size);
    // The library names the list, not the position, in this error.
    if (position != size)
        luaL_argcheck(state, static_cast<lua_Unsigned>(position) - 1u <= static_cast<lua_Unsigned>(size), 1,
                      "position out of bounds");
    lua_geti(state, 1, position);
    for (; position < size; ++position) {
        lua_geti(state, 1, position + 1);
        lua_seti(state, 1, position);
    }
    lua_pushnil(state);
    lua_seti(state, 1, position);
    return 1;
}

} // namespace list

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

// What the base library runs differently for a package; the rest is the library's own.
constexpr Member kBase[] = {
    {"load", loadText, kReads, kSized},
    {"pcall", pcall, kReads, kFree},
    {"xpcall", xpcall, kReads, kFree},
    {"print", print, kReads, kSized},
    {"require", require, kReads, kSized},
    {"setmetatable", setMetatable, kReads, kFree},
    {"collectgarbage", collectGarbage, kReads, kFree},
    // The layout globals, which follow the screen.
    {"__index", readGlobal, kReads, kFree, Kind::metamethod},
};

constexpr Member kCoroutine[] = {
    {"resume", runningCoroutine, kReads, kFree},
    {"close", runningCoroutine, kReads, kFree},
    {.name = "wrap", .function = wrap, .access = kReads, .cost = kFree, .handsOut = &kResumeWrapped},
};

constexpr Member kTableLibrary[] = {
    {"move", callLibrary, kReads, Cost::fromArguments(movedCount)},
    {"sort", sort, kReads, Cost::fromArguments(sortCost)},
    {"insert", list::insert, kReads, kSized},
    {"remove", list::remove, kReads, kSized},
};

constexpr Member kStringLibrary[] = {{"format", callLibrary, kReads, Cost::fromArguments(quotedCost)}};

using enum Declaration::Of;
constexpr Declaration kLibraries[] = {
    {LUA_GNAME, library, kBase},
    {LUA_COLIBNAME, library, kCoroutine},
    {LUA_TABLIBNAME, library, kTableLibrary},
    {LUA_STRLIBNAME, library, kStringLibrary},
};

} // namespace

std::string moduleFile(std::string name) {
    std::ranges::replace(name, '.', '/');
    return name;
}

void openSandbox(lua_State* state) {
    for (const auto& [name, open] : kOpened) {
        luaL_requiref(state, name, open, 1);
        lua_pop(state, 1);
    }
    lua_pushglobaltable(state);
    for (const char* name : kRemoved) {
        lua_pushnil(state);
        lua_setfield(state, -2, name);
    }
    lua_pop(state, 1);
    for (const Declaration& library : kLibraries)
        declareLibrary(state, library);
    openStringFunctions(state);
}

} // namespace vosa::script
