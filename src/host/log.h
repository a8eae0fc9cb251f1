#pragma once

#include <fmt/format.h>

#include <cstddef>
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

// The app thread's way to the log, which the live app silences as it starts. Workers write to the bridge itself. A line
// is kept to its first 128 KiB, longer than any that the app writes of its own or has a package write (a package's
// lines are cut to 64 KiB and say how much they left out), so that one that names what it was given stays short.
inline constexpr std::size_t kLongestLogLine = 128 << 10;
void writeLog(LogLevel level, std::string_view message);

// Who answers for the lines that the app thread writes while it runs someone else's code, such as a package's: how
// much of a line it lets through, all of it or none. While a LogScope is open on the thread, its account answers.
class LogAccount {
public:
    virtual std::size_t admit(LogLevel level, std::string_view message) = 0;

protected:
    ~LogAccount() = default;
};

class LogScope {
public:
    explicit LogScope(LogAccount* account);
    LogScope(const LogScope&) = delete;
    ~LogScope();

private:
    LogAccount* outer_;
};

template <class... Args>
void log(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void logError(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::error, fmt::format(format, std::forward<Args>(args)...));
}

} // namespace vosa::host
