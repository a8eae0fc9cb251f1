#pragma once

#include <stdexcept>

namespace vosa::lua {

// Thrown by a bound function to raise a script error with this text.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline void require(bool condition, const char* complaint) {
    if (!condition)
        throw Error(complaint);
}

} // namespace vosa::lua
