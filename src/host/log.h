#pragma once

#include <fmt/format.h>

#include <string_view>

namespace vosa::host {

// An error is a fault of the app or of its surroundings; a test fails on one that it did not expect.
enum class LogLevel { info, error };

// The host's log. Any thread may write to it.
class LoBridgeFunctions {
public:
    virtual ~LoBridgeFunctions() = default;
    virtual void loLog(LogLevel level, std::string_view message) = 0;
};

// The app thread's way to the log, which the live app silences as it starts. Workers write to the bridge itself.
void writeLog(LogLevel level, std::string_view message);

template <class... Args>
void log(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void logError(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::error, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace vosa::host
