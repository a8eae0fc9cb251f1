/*
 * Tests the calendar's date arithmetic by itself, and then the events tab through the whole app.
 * The fixture fixes the time zone and the clock at noon on 25 October 2024, two days before the
 * clocks go back, so that expected times can be written in UTC. Most tests there put events on the
 * gateway, open the tab, work the picker and the bar, and compare the bodies sent with the rows
 * shown. The last one drives a second picker placed straight on the root.
 */
#include "app/activities/activities_driver.h"
#include "app/views/activities/calendar_view.h"
#include "app/views/activities/calendar_view3.h"
#include "app/views/activities/events_view.h"

namespace vosa::test {
namespace {

using namespace app::activities;
using testing::ElementsAre;

constexpr const char* kList = "GET /api/dashboard/reminders";
constexpr const char* kAdd = "POST /api/dashboard/reminders";
constexpr const char* kUpdate = "PUT /api/dashboard/reminders/{id}";

// Reads the date and time as UTC, whatever TZ says, so expected values do not pass through the
// local time conversion under test.
Timestamp utc(std::chrono::year_month_day date, std::chrono::minutes time) {
    return std::chrono::sys_days(date) + time;
}

// Summer time ends there on 27 October 2024.
class InTallinn {
public:
    // POSIX writes the offset with its sign reversed, so EET-2 is two hours ahead of UTC, and EEST
    // is three.
    InTallinn() { set("EET-2EEST,M3.5.0/3,M10.5.0/4"); }
    ~InTallinn() { set(before_); }

private:
    static void set(const std::optional<std::string>& zone) {
        // A zone that was not set before is removed again, not set to an empty string. The C
        // library takes up the change at tzset().
        zone ? setenv("TZ", zone->c_str(), 1) : unsetenv("TZ");
        tzset();
    }

    // Initialised before the constructor's body runs, so it holds the zone from before the change.
    // It is a string of its own because setenv may invalidate what getenv returned.
    std::optional<std::string> before_ = getenv("TZ") ? std::optional<std::string>(getenv("TZ")) : std::nullopt;
};

TEST(ActivitiesCalendar, FillsWholeWeeksFromMonday) {
    // Sums a month up as its number of weeks, the first and last day shown, and how many cells
    // belong to the month itself.
    const auto shape = [](Month month) {
        const auto cells = weeksOf(month);
        return std::tuple(cells.size() / 7, cells.front().day, cells.back().day,
                          std::ranges::count(cells, true, &DayCell::inMonth));
    };
    // June 2026 begins on a Monday, so nothing precedes the 1st, and 30 days plus five of July
    // fill five weeks.
    EXPECT_EQ(shape({2026, 6}), std::tuple(5u, 1, 5, 30));
    // The 1st is a Sunday here: six days of February, 31 of March and five of April make 42 cells.
    EXPECT_EQ(shape({2026, 3}), std::tuple(6u, 23, 5, 31));
    EXPECT_EQ(shape({2027, 2}), std::tuple(4u, 1, 28, 28));
    EXPECT_EQ(shape({2028, 2}), std::tuple(5u, 31, 5, 29));
    // 2100 is no leap year, so this February has 28 days and fills exactly four weeks.
    EXPECT_EQ(shape({2100, 2}), std::tuple(4u, 1, 28, 28));
    EXPECT_EQ(shape({2026, 1}), std::tuple(5u, 29, 1, 31));
}

TEST(ActivitiesCalendar, AllowsTheLastMinuteAndClampsTheDay) {
    const Date today{{2028, 2}, 29};
    // It is 10:30:45. The minute before, 10:29, is still accepted, and 10:28 is not.
    const Timestamp now = timeAt(today, {10, 30}) + 45s;
    EXPECT_TRUE(checkCalendarPreviousDate(today, {10, 29}, now));
    EXPECT_FALSE(checkCalendarPreviousDate(today, {10, 28}, now));
    // February 2028 has no 31st, so the day becomes the 29th and the result equals now without its
    // 45 seconds.
    EXPECT_EQ(timeAt({{2028, 2}, 31}, {10, 30}), withoutSeconds(now));
}

class ActivitiesEvents : public testing::Test {
protected:
    static constexpr auto kOctober = std::chrono::year(2024) / 10;

    // A remindAt of 0 means that there is no reminder, and the row then shows "bell_off".
    static Json event(const char* id, const char* text, const char* author, Timestamp start) {
        return {{"id", id}, {"content", text}, {"createdBy", author}, {"startDate", toEpochMs(start)}, {"remindAt", 0}};
    }

    // The list is replaced before the tab opens, so the first load already brings these events and
    // none of the gateway's own.
    void openWith(const std::vector<Json>& events) {
        driver.editGateway([&](Json& state) { state["reminders"] = events; });
        driver.open("reminder");
    }

    EventRow& row(std::string_view text) const { return driver.rowOf<EventRow>(text); }

    void tapAndWait(std::string_view identifier, Milliseconds time = 700ms) {
        driver.tap(driver.get(identifier));
        driver.pass(time);
    }

    // The first tap on a wheel must leave the keyboard down. The keys are typed after a second
    // tap.
    void typeOnWheel(const std::string& wheel, std::string_view keys) {
        tapAndWait(wheel + " area", 32ms);
        EXPECT_FALSE(driver.host.keyboard.shown);
        tapAndWait(wheel + " area", 32ms);
        driver.type(keys);
    }

    // A slide of 101 is just enough, as one of 99 springs back. The row is looked up again after
    // the slide, and the action is sought inside it because other rows may have parts called the
    // same.
    void pressAction(std::string_view text, std::string_view action) {
        driver.slide(row(text), 101);
        driver.tap(driver.partOf(row(text), action));
        driver.pass(1s);
    }

    int wheel(std::string_view name) const { return dynamic_cast<TimeWheel&>(driver.get(name)).value(); }

    // The order of these three matters. The zone is set before the app starts and restored after
    // the driver has gone, and the driver's clock starts from now.
    InTallinn zone;
    const Timestamp now = utc(kOctober / 25, 9h); // noon there
    ActivitiesDriver driver{HostOptions{.start = now}};
};

TEST_F(ActivitiesEvents, AddsOneWithAReminderAcrossTheEndOfSummerTime) {
    openWith({});
    driver.snapshot("events_empty");
    driver.enter("Flight");
    driver.snapshot("picker");
    EXPECT_FALSE(driver.host.keyboard.shown);
    tapAndWait("day 28", 32ms);
    // The 24th is already past, so this tap must change nothing and the 28th stays chosen.
    tapAndWait("day 24", 32ms);
    typeOnWheel("hour", "9\n");
    // Typing 75 leaves the wheel at 15, as the 09:15 below shows.
    typeOnWheel("minute", "75");
    tapAndWait("picker OK");
    // Typing goes on in the text entered before the picker came up, which gives "Flight home".
    driver.type(" home");

    tapAndWait("reminder");
    tapAndWait("day 26", 32ms);
    tapAndWait("picker OK");
    driver.snapshot("events_typing");
    EXPECT_TRUE(driver.sees("09:15 / 26.10.2024"));
    tapAndWait("addBtn");

    // Both times are 09:15 on the wall, but the clocks go back in between. On the 26th that is
    // 06:15 UTC, at three hours ahead, and on the 28th it is 07:15 UTC, at two.
    EXPECT_EQ(driver.lastBody(kAdd), Json({{"content", "Flight home"},
                                           {"startDate", toEpochMs(utc(kOctober / 28, 7h + 15min))},
                                           {"remindAt", toEpochMs(utc(kOctober / 26, 6h + 15min))}}));
    EXPECT_TRUE(driver.barRests());
    EXPECT_FALSE(driver.host.keyboard.shown);
    driver.poll();
    // The row added on the phone and the event that the poll brings must end up as one.
    EXPECT_EQ(driver.all<EventRow>().size(), 1u);
    EXPECT_TRUE(driver.sees("28. october / 09:15"));
    EXPECT_TRUE(driver.find("bell_on"));
}

TEST_F(ActivitiesEvents, EditsAndDeletesOnlyTheUsersOwn) {
    Json own = event("own", "Dentist", "user-mari", now + 24h);
    own["remindAt"] = toEpochMs(now + 23h);
    openWith({own, event("other", "Football", "user-jaan", now + 48h)});
    driver.slide(row("Football"), 200);
    driver.slide(row("Dentist"), 99);
    // Both texts are back in the middle of their rows: Football because another user made it,
    // Dentist because 99 is too short a slide.
    EXPECT_EQ(driver.centreOf(driver.withText("Football")).x, 240);
    EXPECT_EQ(driver.centreOf(driver.withText("Dentist")).x, 240);

    pressAction("Dentist", "edit event");
    driver.type(" again\n");
    driver.poll();
    driver.tap(Point{200, driver.centreOf(driver.get("addBtn")).y});
    // The event has a reminder, so this one tap takes it off without a picker, and the update
    // carries an empty string for remindAt.
    tapAndWait("reminder", 32ms);
    tapAndWait("addBtn");
    EXPECT_EQ(driver.lastBody(kUpdate)["content"], "Dentist again");
    EXPECT_EQ(driver.lastBody(kUpdate)["remindAt"], "");

    driver.poll();
    pressAction("Dentist again", "delete event");
    EXPECT_FALSE(driver.sees("Dentist again"));
    EXPECT_EQ(driver.onGateway("reminders").size(), 1u);
    // The edit went out as an update, never as a second event.
    EXPECT_EQ(driver.count(kAdd), 0);
}

TEST_F(ActivitiesEvents, MergesByIdAndRebuildsOnlyWhatChanged) {
    // Two events share a text, so only their ids can tell them apart. The one 200 hours ahead
    // falls on 2 November and is the sole reason for that month's heading.
    openWith({event("a", "Sauna", "user-mari", now + 1h), event("b", "Sauna", "user-jaan", now + 200h),
              event("c", "Choir", "user-liis", now + 2h)});
    // Becomes empty if the row is destroyed, so the check at the end shows that the unchanged
    // event kept its very row.
    const Weak<EventRow> kept = &row("Sauna");
    EXPECT_TRUE(driver.sees("November 2024"));
    driver.editGateway([this](Json& state) {
        Json& list = state["reminders"];
        // The second Sauna gives way to an event by someone outside the family, which must not be
        // shown. That leaves two rows and no November.
        list[1] = event("d", "Nobody's", "stranger", now);
        list[2]["remindAt"] = 2;
    });
    driver.poll();
    EXPECT_EQ(driver.all<EventRow>().size(), 2u);
    EXPECT_FALSE(driver.sees("November 2024"));
    EXPECT_TRUE(driver.sees(driver.partOf(row("Choir"), "bell_on")));
    EXPECT_TRUE(kept);
}

TEST_F(ActivitiesEvents, TheBellStandsInTheMiddleOfItsRowHoweverLongTheText) {
    constexpr const char* kLong = "Bring the big tent, the gas stove, two lamps and every sleeping bag from the attic, "
                                  "and ask Jaan about the boat before the weekend";
    Json reminded = event("long", kLong, "user-jaan", now + 3h);
    reminded["remindAt"] = toEpochMs(now + 2h);
    openWith({event("short", "Sauna", "user-mari", now + 1h), reminded});
    driver.snapshot("events_bells");
    for (const auto& [text, bell] : {std::pair("Sauna", "bell_off"), std::pair(kLong, "bell_on")}) {
        const scene::Node& shown = row(text);
        EXPECT_NEAR(driver.centreOf(driver.partOf(shown, bell)).y, driver.centreOf(shown).y, 0.5) << text;
    }
    // Makes sure that the long text really wraps. Otherwise both rows would be equally high and
    // the centring above would prove little.
    EXPECT_GT(row(kLong).height(), row("Sauna").height() + 20);
}

TEST_F(ActivitiesEvents, OpensAtTheNextEvent) {
    driver.open("reminder", {.language = "rus"});
    driver.pass(1s);
    // Measured against the scrolled view, so the tab must have moved the next event near the top
    // by itself.
    EXPECT_NEAR(row("Car to the garage").absolutey() - driver.get("eventsView").absolutey(), scene::screenTop() + 135,
                1);
    driver.slide(row("Liis at the dentist"), 200);
    driver.snapshot("events_full");
    driver.enter("Баня");
    driver.snapshot("picker_rus");
}

TEST_F(ActivitiesEvents, AChangeToANewEventFollowsItEvenAfterTheTabHasClosed) {
    openWith({});
    // With both routes held, the new event gets no answer while it is edited, so the change is
    // made to an event the gateway has not confirmed.
    driver.holdRoute(kAdd);
    driver.holdRoute(kList);
    driver.enter("Sauna");
    tapAndWait("picker OK");
    tapAndWait("addBtn");
    pressAction("Sauna", "edit event");
    driver.type("!");
    tapAndWait("addBtn");
    driver.enter("Never finished");
    // Closes the tab with the first event's requests still open and a second event begun but not
    // added.
    driver.goBack();

    driver.releaseRoute(kAdd);
    driver.releaseRoute(kList);
    EXPECT_EQ(driver.lastBody(kAdd)["remindAt"], "");
    // The edit reached the event it was meant for, and the unfinished one was not sent. Stopping
    // here on a wrong size keeps the index below within the list.
    ASSERT_EQ(driver.onGateway("reminders").size(), 1u);
    EXPECT_EQ(driver.onGateway("reminders")[0]["content"], "Sauna!");
}

TEST_F(ActivitiesEvents, ThePickersWheelsAndMonthsFollowTheFinger) {
    openWith({});
    driver.enter("Party");
    const Point minutes = driver.centreOf(driver.get("minute area"));
    // The picker opens at noon, so a pull downwards takes the minutes back from 0 past the end to
    // 57. The hour must stay at 12, not fall to 11.
    driver.drag(minutes, minutes + Point{0, 125}, 160ms);
    EXPECT_EQ(wheel("minute"), 57); // while it still turns, and round the end
    EXPECT_EQ(wheel("hour"), 12);

    // The fling and the two taps each go one month on, from October to January and over the turn
    // of the year. The second tap comes 32ms after the first, and still just one grid may be left
    // at the end.
    driver.fling({400, 600}, {100, 600});
    tapAndWait("next month", 32ms);
    tapAndWait("next month");
    driver.snapshot("picker_next");
    EXPECT_TRUE(driver.sees("January 2025"));
    EXPECT_EQ(driver.partsOf(driver.the<CalendarView>(), "month grid").size(), 1u);
    tapAndWait("picker OK");
    EXPECT_TRUE(driver.sees("12:57 / 25.01.2025"));
}

TEST(ActivitiesOnIos, AnEventIsAddedOnAFineScreen) {
    ActivitiesDriver driver(HostOptions{.os = host::OsName::ios, .screen = {640, 1096}});
    driver.open("messages");
    driver.snapshot("ios_messages");
    driver.goBack();
    driver.openTab("reminder");
    driver.enter("Sauna");
    driver.snapshot("ios_picker");
    // The first tap confirms the date and the second sends the event, with time for the bar to
    // move after each.
    for (const char* button : {"picker OK", "addBtn"}) {
        driver.snapshot("ios_editor");
        driver.tap(driver.get(button));
        driver.pass(700ms);
    }
    EXPECT_EQ(driver.lastBody(kAdd)["content"], "Sauna");
}

TEST_F(ActivitiesEvents, TheSecondPickerHeedsItsWheelsOnlyAfterADayIsTapped) {
    driver.startSignedIn();
    const auto preselected = std::chrono::floor<std::chrono::seconds>(now + 24h + 30s);
    const auto picker = driver.root().add<CalendarView3>(preselected);
    // Turns off the screen below, so that the touches are meant for the picker alone.
    driver.root().children().front()->active = false;
    std::vector<Timestamp> saved;
    picker->dateSaved = [&saved](CalendarView3::Seconds time) { saved.emplace_back(time); };

    dynamic_cast<TimeWheel&>(driver.get("hour")).setValue(15);
    tapAndWait("minute area", 2s);
    driver.snapshot("picker_second");
    driver.tap(driver.get("picker OK"));
    tapAndWait("day 26", 32ms);
    driver.tap(driver.get("picker OK"));
    // The first OK ignores the wheel set to 15 and saves the preselected noon, with its 30 seconds
    // dropped. Once day 26 has been tapped, the second OK heeds the wheel and saves 15:00, which
    // is now plus 27 hours.
    EXPECT_THAT(saved, ElementsAre(now + 24h, now + 27h));
}

} // namespace
} // namespace vosa::test
