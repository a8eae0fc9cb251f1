/*
 * Turns numbers into bounded integers and time spans in two forms. The forms that take a stack
 * index raise a Lua argument error, and those that take a double and a name throw Error. Both
 * judge doubles with wholeIn and times with isIn, which only report failure, so each caller words
 * its own message.
 */
#include "lua/numbers.h"

#include "lua/error.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace vosa::lua {
namespace {

// Every lua_Integer lies in [-2^63, 2^63), and so does every double that converts to one.
constexpr double kIntegerEnd = 0x1p63;

std::optional<lua_Integer> wholeIn(double value, Range range) {
    const double whole = std::trunc(value);
    // NaN differs from itself, so it leaves here unless the range cuts fractions.
    if (whole != value && !range.cutsFraction)
        return std::nullopt;
    // Negated so that NaN, which fails both comparisons, is refused too. The cast below is
    // undefined for a double outside these bounds: -2^63 passes, 2^63 does not.
    if (!(whole >= -kIntegerEnd && whole < kIntegerEnd))
        return std::nullopt;
    const auto integer = static_cast<lua_Integer>(whole);
    // Compared after the cut, so with pixels() -0.5 becomes 0 and passes, while -1 is refused.
    if (integer < range.lowest || integer > range.highest)
        return std::nullopt;
    return integer;
}

bool isIn(Duration time, TimeRange range) {
    return time >= range.shortest && time <= range.longest;
}

std::string outOfRange(lua_State* state, int index, std::string_view wanted) {
    size_t size = 0;
    const char* shown = luaL_tolstring(state, index, &size);
    // The view points into the string that luaL_tolstring pushed, so the text is copied before the
    // pop.
    std::string complaint = fmt::format("out of range: {} is not {}", std::string_view(shown, size), wanted);
    lua_pop(state, 1);
    return complaint;
}

} // namespace

lua_Integer checkInteger(lua_State* state, int index, Range range) {
    std::optional<lua_Integer> value;
    // Integers skip the way through double, which would round 2^53 + 1 to 2^53.
    if (lua_isinteger(state, index)) {
        value = lua_tointeger(state, index);
        if (*value < range.lowest || *value > range.highest)
            value.reset();
    } else {
        value = wholeIn(luaL_checknumber(state, index), range);
    }
    if (!value) {
        const double number = lua_tonumber(state, index);
        // For a range of 0 to 10, 12.5 is told to be whole, and 12 is told the range.
        const std::string wanted = !range.cutsFraction && std::isfinite(number) && number != std::trunc(number)
                                       ? std::string("a whole number")
                                       : fmt::format("from {} to {}", range.lowest, range.highest);
        luaL_argerror(state, index, outOfRange(state, index, wanted).c_str());
    }
    return *value;
}

lua_Integer checkInteger(double value, std::string_view name, Range range) {
    const auto whole = wholeIn(value, range);
    if (!whole)
        throw Error(!range.cutsFraction && std::isfinite(value) && value != std::trunc(value)
                        ? fmt::format("{} should be a whole number", name)
                        : fmt::format("{} should be a number from {} to {}", name, range.lowest, range.highest));
    return *whole;
}

Duration checkDuration(lua_State* state, int index, TimeRange range) {
    const Duration time{luaL_checknumber(state, index)};
    if (!isIn(time, range)) {
        const std::string wanted =
            fmt::format("a number of milliseconds from {} to {}", range.shortest.count(), range.longest.count());
        luaL_argerror(state, index, outOfRange(state, index, wanted).c_str());
    }
    return time;
}

Duration checkDuration(double milliseconds, std::string_view name, TimeRange range) {
    const Duration time{milliseconds};
    if (!isIn(time, range))
        throw Error(fmt::format("{} should be a number of milliseconds from {} to {}", name, range.shortest.count(),
                                range.longest.count()));
    return time;
}

} // namespace vosa::lua
