#pragma once

#include "base/rates.h"
#include "base/time.h"

#include <lua.hpp>

#include <concepts>
#include <limits>
#include <string_view>

// Every number from a script that C++ keeps as a whole one (a count, a size, an index, an enum, a GL name) or as a span
// of time comes in through here. A wrapped or an undefined value would be a fault of ours that the script could aim,
// so NaN, an infinity and a number outside the range are the script's errors, raised where it can catch them.
namespace vosa::lua {

// Both ends belong to it. A whole number that picks something, such as an index, a location or a name, may have no
// fraction; a count of pixels may, and it is cut off.
struct Range {
    lua_Integer lowest = LUA_MININTEGER;
    lua_Integer highest = LUA_MAXINTEGER;
    bool cutsFraction = false;
};

// Pixels from 0 to the highest.
constexpr Range pixels(lua_Integer highest = LUA_MAXINTEGER, lua_Integer lowest = 0) {
    return {lowest, highest, true};
}

template <std::integral T>
constexpr Range kRangeOf{static_cast<lua_Integer>(std::numeric_limits<T>::min()),
                         std::numeric_limits<T>::digits < 64 ? static_cast<lua_Integer>(std::numeric_limits<T>::max())
                                                             : LUA_MAXINTEGER};

// The argument at a stack index. One that is no number, not in the range, or a fraction where the range takes none,
// raises an argument error that tells the range.
lua_Integer checkInteger(lua_State* state, int index, Range range);

// The same for a number that is no argument of its own, such as a field of a table: the error names it.
lua_Integer checkInteger(double value, std::string_view name, Range range);

template <std::integral T>
T checked(lua_State* state, int index, Range range = kRangeOf<T>) {
    static_assert(kRangeOf<T>.lowest <= kRangeOf<T>.highest);
    range = {std::max(range.lowest, kRangeOf<T>.lowest), std::min(range.highest, kRangeOf<T>.highest),
             range.cutsFraction};
    return static_cast<T>(checkInteger(state, index, range));
}

template <std::integral T>
T checked(double value, std::string_view name, Range range = kRangeOf<T>) {
    range = {std::max(range.lowest, kRangeOf<T>.lowest), std::min(range.highest, kRangeOf<T>.highest),
             range.cutsFraction};
    return static_cast<T>(checkInteger(value, name, range));
}

// A span of milliseconds. None is longer than about thirty years, which keeps every sum with a clock exact, and only
// where a negative one means something may it be below 0.
struct TimeRange {
    static constexpr Duration kLongest = rates::kLongestTime;

    Duration shortest{0};
    Duration longest = kLongest;
};

Duration checkDuration(lua_State* state, int index, TimeRange range = {});
Duration checkDuration(double milliseconds, std::string_view name, TimeRange range = {});

} // namespace vosa::lua
