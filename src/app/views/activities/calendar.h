#pragma once

#include "base/time.h"

#include <vector>

// The arithmetic of the date picker and of the events' months. All of it is in the user's time zone.
namespace vosa::app::activities {

struct Month {
    int year = 1970;
    int month = 1; // 1 to 12

    Month operator+(int months) const;
    bool operator==(const Month&) const = default;
};

struct Date {
    Month month;
    int day = 1;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
};

Date dateOf(Timestamp time);
TimeOfDay timeOfDayOf(Timestamp time);

// A day beyond the month's end counts as its last.
Timestamp timeAt(Date date, TimeOfDay time);

Timestamp withoutSeconds(Timestamp time);

bool checkLeapYear(int year);
int calendardayLength(Month month);

// Whether the day may be chosen at that time of day: it has not passed, or did so only a minute ago.
bool checkCalendarPreviousDate(Date date, TimeOfDay time, Timestamp now);

struct DayCell {
    int day = 1;
    bool inMonth = true;
};

// Whole weeks from Monday to Sunday, filled up with the days of the months before and after.
std::vector<DayCell> weeksOf(Month month);

// "March 2026", in the app's language.
std::string monthTitle(Month month);

} // namespace vosa::app::activities
