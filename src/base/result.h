#pragma once

#include <fmt/format.h>
#include <tl/expected.hpp>

#include <string>

namespace vosa {

// What a fallible operation gives: its value, or a message that says what went wrong.
template <class T = void>
using Result = tl::expected<T, std::string>;

// The failed form of any Result: `return failure("Could not open file: '{}'", name);`
template <class... Args>
tl::unexpected<std::string> failure(fmt::format_string<Args...> format, Args&&... args) {
    return tl::unexpected(fmt::format(format, std::forward<Args>(args)...));
}

// Passes on the message of another Result that failed.
template <class T>
tl::unexpected<std::string> failure(const Result<T>& failed) {
    return tl::unexpected(failed.error());
}

} // namespace vosa
