/*
 * Sets up a picker with its own colours and layout, and answers OK with a time in whole seconds. A
 * tap on an allowed day stores its number in chosenDay_, and chosenTime decides by that whether
 * the calendar and wheels count or the preselected time stands.
 */
#include "app/views/activities/calendar_view3.h"

#include "scene/scene.h"

namespace vosa::app::activities {
namespace {

constexpr double kDrop = 125;
constexpr double kWheelsFromTop = 188.452514;
constexpr Color kOkColor = rgb(0x483D54);
constexpr double kOkTextWidth = 22;
constexpr double kOkTextSize = 16;
constexpr double kOkTextDrop = 5;

} // namespace

CalendarView3::CalendarView3(Maybe<Seconds> previouslyChosen)
    : PickerPanel(previouslyChosen,
                  {.height = screenHeight(),
                   .backgroundAlpha = 0.95,
                   .wheelsY = screenTop() + kWheelsFromTop,
                   .maskChannel = scene::MaskedFboObject::Channel::red,
                   .wheel = {.color = rgb(0xC9DE54), .area = screenSize(), .movethreshold = std::nullopt},
                   .calendar = {.title = kWhite,
                                .weekend = rgb(0xFFA200),
                                .marker = rgb(0xBDDB31),
                                .markerShadow = true,
                                .weekdayFont = fonts().helvetica_thin,
                                .fadeTime = 200ms,
                                .inkLeavesWithMarker = true}}),
      preselected_(previouslyChosen) {
    position.y = kDrop;
    listenTo(hour_);
    listenTo(minute_);
    // A refused day leaves chosenDay_ as it was, so an earlier allowed choice still holds.
    calendar_->dayTapped = guarded([this](Date date) {
        const bool allowed = checkCalendarPreviousDate(date, wheelTime(), host::timestamp());
        if (allowed)
            chosenDay_ = date.day;
        return allowed;
    });

    const auto ok = make<scene::Circle>("ok", Size{kOkSize, kOkSize}, kOkColor, scene::CircleShadows{.shadow = true});
    ok->add(createText(translations().events.ok,
                       {.width = kOkTextWidth, .fontsize = kOkTextSize, .font = fonts().helvetica_thin},
                       {.middle = true}))
        ->position.y = kOkTextDrop;
    // The floor gives the type in whole seconds that dateSaved takes.
    placeOk(ok, [this] { dateSaved(std::chrono::floor<std::chrono::seconds>(chosenTime())); });
}

// The handlers refer to the dial itself, so it must be a member that outlives them. Whichever dial
// was tapped, the end of its bounce clears singleTouch on both wheels.
void CalendarView3::listenTo(const Dial& dial) {
    dial.area->focus = guarded([&dial] { dial.group->wake(); });
    dial.area->click = guarded([this, &dial] {
        scene::stealPointers(*dial.area);
        dial.group->bounce(
            guarded([this] { hour_.group->wheel->singleTouch = minute_.group->wheel->singleTouch = false; }));
    });
}

// Only the day's number is stored, and the month is asked of the calendar when OK is tapped. If 31
// is stored and that month is February, timeAt gives the 28th or 29th. With no day tapped, the
// result is the preselected time, or else the present, cut to the minute.
Timestamp CalendarView3::chosenTime() const {
    if (chosenDay_)
        return timeAt({calendar_->month(), *chosenDay_}, wheelTime());
    return withoutSeconds(preselected_.value_or(host::timestamp()));
}

} // namespace vosa::app::activities
