/*
 * Converts between timestamps and calendar fields through the C library, which applies the
 * process's time zone, and measures the calling thread's processor time. toLocalTime and
 * formatLocalTime both read their fields through brokenDown, so the two agree.
 */
#include "base/time.h"

#include <array>
#include <ctime>

namespace vosa {
namespace {

constexpr int kFirstYear = 1900;

std::tm brokenDown(Timestamp time) {
    // Rounds down, not towards zero, so 1 ms before 1970 is second -1 and not 0.
    const std::time_t seconds = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}

} // namespace

LocalTime toLocalTime(Timestamp time) {
    const std::tm fields = brokenDown(time);
    return {.year = fields.tm_year + kFirstYear,
            .month = fields.tm_mon + 1,
            .day = fields.tm_mday,
            .hour = fields.tm_hour,
            .minute = fields.tm_min,
            .second = fields.tm_sec,
            .weekday = fields.tm_wday};
}

Timestamp fromLocalTime(const LocalTime& time) {
    std::tm fields{.tm_sec = time.second,
                   .tm_min = time.minute,
                   .tm_hour = time.hour,
                   .tm_mday = time.day,
                   .tm_mon = time.month - 1,
                   .tm_year = time.year - kFirstYear,
                   .tm_isdst = -1}; // the zone decides whether daylight saving applies
    // LocalTime has no milliseconds, so a moment taken there and back loses its part of a second.
    return Timestamp(std::chrono::seconds(std::mktime(&fields)));
}

std::string formatLocalTime(Timestamp time, const char* format) {
    const std::tm fields = brokenDown(time);
    // strftime gives 0 when the text and its ending zero need more than 128 bytes, and the result
    // is then empty.
    std::array<char, 128> text{};
    return {text.data(), std::strftime(text.data(), text.size(), format, &fields)};
}

Duration threadProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace vosa
