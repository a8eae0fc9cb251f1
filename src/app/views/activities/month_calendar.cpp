/*
 * Lays out one month as a grid of up to six weeks and moves a disc and an ink colour over its day
 * numbers. The constructor, and each change of month once the old grid has faded out, goes through
 * createCalendar(), which fills numbers_ by way of addDay() and then marks or picks a day. mark()
 * and pick() index numbers_, so the grid must be built before them. A tap is put to dayTapped, and
 * a day that it accepts becomes remembered_, which is picked again when its month comes back.
 */
#include "app/views/activities/month_calendar.h"

#include "widgets/controls/button.h"

namespace vosa::app::activities {
namespace {

constexpr double kTextSize = 24;
constexpr Color kInk = rgb(0x483D54);
constexpr double kNeighbourAlpha = 0.25;
constexpr Size kDaySize{40, 40};
constexpr Duration kMarkTime = 300ms;
constexpr double kLeastSwipe = 0.2;

constexpr std::size_t kWeek = 7;
constexpr std::size_t kWorkingDays = 5;
constexpr double kColumnWidth = 60;
constexpr double kOuterColumn = 180;
constexpr double kMarkerLift = 4.7;

// What the screen's height is divided by to give a y.
constexpr double kTitleLine = -6.326;
constexpr double kArrowLine = -6.1;
constexpr double kWeekdayLine = -10.675;
// A height of 854 gives rows near -30, 20, 70, 120, 170 and 220, which is 50 apart. The six
// entries serve 42 cells; a seventh week would read past the end.
constexpr double kWeekLines[] = {-28.467, 42.7, 12.2, 7.117, 5.024, 3.882};

// Column 0 is at -180, column 3 in the middle at 0 and column 6 at 180.
double columnX(std::size_t column) {
    return -kOuterColumn + kColumnWidth * static_cast<double>(column);
}

} // namespace

MonthCalendar::MonthCalendar(Maybe<Date> preselected, const Look& look)
    : Node("month calendar"), look_(look), remembered_(preselected),
      marker_(
          add<scene::Circle>("day marker", kDaySize, look.marker, scene::CircleShadows{.shadow = look.markerShadow})) {
    const Date opening = preselected.value_or(dateOf(host::timestamp()));
    month_ = opening.month;
    title_ = add<scene::Label>(monthTitle(month_), kTextSize, fonts().helvetica_thin, look.title);
    title_->position.y = screenHeight() / kTitleLine - kMarkerLift;
    addArrow("paw/calendar_left.png", -kOuterColumn, -1);
    addArrow("paw/calendar_right.png", kOuterColumn, 1);
    addWeekdays();
    createCalendar();
    // Needs the numbers that createCalendar() has just made. With nothing preselected that call
    // only marks today, and this inks it too, while remembered_ stays empty.
    pick(opening.day);

    const auto turnBy = [this](int months) {
        return [this, months](double speed) {
            if (speed >= kLeastSwipe)
                changeMonth(months);
            return false;
        };
    };
    swipeLeft = turnBy(-1);
    swipeRight = turnBy(1);
}

void MonthCalendar::addArrow(const char* picture, double x, int months) {
    const auto arrow = add<widgets::Button>(picture);
    arrow->identifier = months < 0 ? "previous month" : "next month";
    arrow->moveTo(x, screenHeight() / kArrowLine);
    arrow->click = guarded([this, months] { changeMonth(months); });
}

void MonthCalendar::addWeekdays() {
    for (std::size_t column = 0; column < kWeek; ++column) {
        add<scene::Label>(translations().calendar.days[column], kTextSize, look_.weekdayFont,
                          column < kWorkingDays ? kWhite : look_.weekend)
            ->moveTo(columnX(column), screenHeight() / kWeekdayLine);
    }
}

void MonthCalendar::changeMonth(int months) {
    // Changes at once, while the title and the days follow when their fade-out ends and read
    // month_ only then.
    month_ = month_ + months;
    const auto fade = [this](Node& node, double opacity, scene::Easing ease, Callback<void()> then = {}) {
        node.anim.stop();
        node.anim.animate({to(node.alpha, opacity)}, {.time = look_.fadeTime, .ease = ease, .onComplete = then});
    };

    const scene::Easing ease = months < 0 ? scene::linear : scene::outQuad;
    // Copies fade, because the callback runs after this call has returned.
    fade(*title_, 0, ease, guarded([=, this] {
        title_->settext(monthTitle(month_));
        fade(*title_, 1, ease);
    }));
    fade(*marker_, 0, scene::linear);
    if (inked_ && !look_.inkLeavesWithMarker)
        inked_->color = kWhite;

    grid_->active = false; // its days are not those of the month on show any more
    fade(*grid_, 0, scene::linear, guarded([=, this] {
        grid_->removeSelf();
        createCalendar();
        grid_->alpha = 0;
        fade(*grid_, 1, scene::linear);
    }));
}

void MonthCalendar::createCalendar() {
    grid_ = add<Node>("month grid");
    numbers_.clear();
    const std::vector<DayCell> cells = weeksOf(month_);
    for (std::size_t i = 0; i < cells.size(); ++i)
        addDay(cells[i], {columnX(i % kWeek), screenHeight() / kWeekLines[i / kWeek]});

    // With no remembered day in this month, the 31st finds no place in a month of 30 days: nothing
    // is marked, and a disc that changeMonth() has faded out stays hidden.
    if (remembered_ && remembered_->month == month_)
        pick(remembered_->day);
    else if (const int today = dateOf(host::timestamp()).day; today <= calendardayLength(month_))
        mark(today);
}

void MonthCalendar::addDay(DayCell cell, Point place) {
    const auto number = make<scene::Label>(std::to_string(cell.day), kTextSize, fonts().helvetica_thin, kWhite);
    // Numbers of the neighbouring months take no taps and stay out of numbers_, so that day 1 is
    // at index 0.
    if (!cell.inMonth) {
        grid_->add(number)->moveTo(place.x, place.y - kMarkerLift);
        number->alpha = kNeighbourAlpha;
        return;
    }

    const auto area = grid_->add<scene::Focusable>(fmt::format("day {}", cell.day), kDaySize);
    area->moveTo(place.x, place.y);
    area->add(number)->position.y = -kMarkerLift;
    area->click = guarded([this, date = Date{month_, cell.day}] {
        if (!dayTapped(date))
            return;
        remembered_ = date;
        pick(date.day);
    });
    numbers_.push_back(number);
}

void MonthCalendar::mark(int day) {
    markedDay_ = day;
    // A number's parent is its tap area. The number sits kMarkerLift above the area's middle, and
    // the disc is lifted by the same to lie behind it.
    const Node& area = *numbers_[static_cast<std::size_t>(day - 1)]->parent();
    marker_->moveTo(area.x(), area.y() - kMarkerLift);
    marker_->anim.stop();
    if (marker_->alpha < 1)
        marker_->anim.animate({to(marker_->alpha, 1)}, {.time = kMarkTime, .ease = scene::outQuad});
}

void MonthCalendar::pick(int day) {
    mark(day);
    // inked_ is weak, so it can be empty once the grid that held the label has been removed.
    if (inked_)
        inked_->color = kWhite;
    inked_ = numbers_[static_cast<std::size_t>(day - 1)];
    inked_->color = kInk;
}

} // namespace vosa::app::activities
