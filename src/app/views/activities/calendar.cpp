/*
 * Converts between timestamps and dates in the user's local time, and lays out the weeks of a
 * month. Stepping through months goes by a running count, which weeksOf uses to number the days
 * before the first. timeAt leads back to a timestamp, and the check for passed days is built on
 * it.
 */
#include "app/views/activities/calendar.h"

#include "app/locale.h"

namespace vosa::app::activities {
namespace {

constexpr int kMonths = 12;
constexpr std::size_t kWeek = 7;
constexpr int kGraceMinutes = 2;

std::chrono::year_month civil(Month month) {
    return std::chrono::year(month.year) / month.month;
}

} // namespace

// Counts months from year 0, so the year carries by itself: March 2026 plus -3 is 24314 - 3 =
// 24311, which gives year 2025 and month 12.
Month Month::operator+(int months) const {
    const int count = year * kMonths + month - 1 + months;
    return {count / kMonths, count % kMonths + 1};
}

Date dateOf(Timestamp time) {
    const LocalTime local = toLocalTime(time);
    return {{local.year, local.month}, local.day};
}

TimeOfDay timeOfDayOf(Timestamp time) {
    const LocalTime local = toLocalTime(time);
    return {local.hour, local.minute};
}

Timestamp timeAt(Date date, TimeOfDay time) {
    return fromLocalTime({.year = date.month.year,
                          .month = date.month.month,
                          .day = std::min(date.day, calendardayLength(date.month)),
                          .hour = time.hour,
                          .minute = time.minute});
}

Timestamp withoutSeconds(Timestamp time) {
    return std::chrono::floor<std::chrono::minutes>(time);
}

bool checkLeapYear(int year) {
    return std::chrono::year(year).is_leap();
}

int calendardayLength(Month month) {
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kLengths[month.month - 1] + (month.month == 2 && checkLeapYear(month.year));
}

// With 10:00 chosen, 10:02 is compared with the current minute, so the choice holds until
// 10:01:59. The minute passed on can reach 61, which fromLocalTime has to carry into the hour.
bool checkCalendarPreviousDate(Date date, TimeOfDay time, Timestamp now) {
    return timeAt(date, {time.hour, time.minute + kGraceMinutes}) > withoutSeconds(now);
}

std::vector<DayCell> weeksOf(Month month) {
    // ISO numbers Monday 1 and Sunday 7. March 2026 begins on a Sunday, so it gets 6 days before
    // it, 23 to 28 February.
    const auto daysBefore = static_cast<int>(std::chrono::weekday(civil(month) / 1).iso_encoding()) - 1;
    std::vector<DayCell> cells;
    for (int back = daysBefore - 1; back >= 0; --back)
        cells.push_back({.day = calendardayLength(month + -1) - back, .inMonth = false});
    for (int day = 1; day <= calendardayLength(month); ++day)
        cells.push_back({.day = day});
    // After those 6 days and March's 31 there are 37 cells, so 5 more complete the sixth week.
    for (int day = 1; cells.size() % kWeek != 0; ++day)
        cells.push_back({.day = day, .inMonth = false});
    return cells;
}

std::string monthTitle(Month month) {
    return fmt::format("{} {}", translations().calendar.months[static_cast<std::size_t>(month.month - 1)], month.year);
}

} // namespace vosa::app::activities
