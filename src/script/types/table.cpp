#include "base/rates.h"
#include "lua/state.h"
#include "script/types/shared.h"
#include "script/types/types.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

// What `table` runs differently for a package: the library's loops in C whose length a script sets, counted against
// the budget before they run. The rest is the library's own.
namespace vosa::script::types {
namespace {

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
        lua::spend(state, std::max<lua_Integer>(length, 0) * rates::kInstructionsPerKey);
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

constexpr Member kTable[] = {
    {"move", callLibrary, kReads, Cost::fromArguments(movedCount)},
    {"sort", sort, kReads, Cost::fromArguments(sortCost)},
    plainMember("insert", list::insert, kSized),
    plainMember("remove", list::remove, kSized),
};

} // namespace

const Declaration kTableDeclaration{LUA_TABLIBNAME, Declaration::Of::library, kTable};

} // namespace vosa::script::types
