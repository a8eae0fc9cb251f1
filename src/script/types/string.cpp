#include "base/rates.h"
#include "base/strings.h"
#include "base/utf8.h"
#include "lua/state.h"
#include "script/binding.h"
#include "script/pattern.h"
#include "script/types/shared.h"
#include "script/types/types.h"

#include <algorithm>
#include <cctype>

// What `string` runs differently for a package: the app's own matcher, `rep`, and `format` spent by what `%q` quotes;
// and two more text functions of it.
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

constexpr Member kString[] = {
    {"format", callLibrary, kReads, Cost::fromArguments(quotedCost)},
    // The matcher, which spends its steps as it goes.
    {"find", pattern::find, kReads, kSized},
    {"match", pattern::match, kReads, kSized},
    {.name = "gmatch", .function = pattern::gmatch, .access = kReads, .cost = kSized, .handsOut = &pattern::kMatchNext},
    {"gsub", pattern::gsub, kReads, kSized},
    {"rep", pattern::repeat, kReads, kSized},
    // The app's text helpers.
    {"trim", trimmed, Access::reads, Cost::fromArguments(firstTextLength)},
    {"uppercase", uppercase, Access::reads, Cost::fromArguments(uppercasedCost)},
};

} // namespace

const Declaration kStringDeclaration{LUA_STRLIBNAME, Declaration::Of::library, kString};

} // namespace vosa::script::types
