#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vosa {

using namespace std::chrono_literals;

using Milliseconds = std::chrono::milliseconds;

// A moment of wall-clock time. The current one comes from the host, never from the system clock.
using Timestamp = std::chrono::sys_time<Milliseconds>;

// A span that may end between two milliseconds, such as the length of an animation.
using Duration = std::chrono::duration<double, std::milli>;

constexpr Timestamp fromEpochMs(std::int64_t milliseconds) {
    return Timestamp(Milliseconds(milliseconds));
}

constexpr std::int64_t toEpochMs(Timestamp time) {
    return time.time_since_epoch().count();
}

// The processor time that the calling thread has used, for work that keeps to a share of a frame whatever the clock
// on the wall does.
Duration threadProcessorTime();

// A moment as the calendar and the clock of the user's time zone show it.
struct LocalTime {
    int year = 1970;
    int month = 1; // 1 to 12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0; // 0 is Sunday; fromLocalTime does not read it
};

LocalTime toLocalTime(Timestamp time);

// Fields beyond their range carry over: day 32 of January is 1 February.
Timestamp fromLocalTime(const LocalTime& time);

// Formats in the user's time zone, with the conversions of strftime.
std::string formatLocalTime(Timestamp time, const char* format);

} // namespace vosa
