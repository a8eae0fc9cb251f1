#pragma once

#include "app/common.h"
#include "app/views/activities/calendar.h"
#include "scene/circle.h"
#include "scene/label.h"

namespace vosa::app::activities {

// The lower part of a date picker: a month's name between two arrows, and its days with a disc on one of them. A month
// that comes on show marks the day that was last picked if it has that, and else the one numbered like today.
class MonthCalendar final : public scene::Node {
public:
    struct Look {
        Color title = rgb(0x999999);
        Color weekend = kOrange;
        Color marker = kGreen;
        bool markerShadow = false;
        host::Font weekdayFont = fonts().helvetica_regular;
        Duration fadeTime = 250ms;
        bool inkLeavesWithMarker = false; // otherwise the picked day's number turns white as soon as the month changes
    };

    // It opens at today when nothing is preselected.
    MonthCalendar(Maybe<Date> preselected, const Look& look);

    Month month() const { return month_; }

    // The day that was last marked, in the month on show, which may be too short for it.
    Date markedDate() const { return {month_, markedDay_}; }

    // Asked at a tap on a day. True picks it.
    Callback<bool(Date)> dayTapped;

private:
    void addArrow(const char* picture, double x, int months);
    void addWeekdays();
    void changeMonth(int months);
    void createCalendar();
    void addDay(DayCell cell, Point place);
    void mark(int day);
    void pick(int day);

    Look look_;
    Month month_;
    int markedDay_ = 1;
    Maybe<Date> remembered_;

    std::shared_ptr<scene::Circle> marker_;
    std::shared_ptr<scene::Label> title_;
    std::shared_ptr<Node> grid_;
    std::vector<std::shared_ptr<scene::Label>> numbers_; // of the month's own days
    Weak<scene::Label> inked_;
};

} // namespace vosa::app::activities
