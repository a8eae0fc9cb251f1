#pragma once

#include <cmath>
#include <limits>

namespace vosa {

// The greatest int at most the value, where the value may be anything that a package set: past either end of the
// ints it is that end, and a value that is no number gives the lowest.
inline int floorToInt(double value) {
    const double whole = std::floor(value);
    if (!(whole > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return whole < std::numeric_limits<int>::max() ? static_cast<int>(whole) : std::numeric_limits<int>::max();
}

} // namespace vosa
