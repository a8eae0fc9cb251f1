/*
 * Builds a picker whose hour and minute can be turned on wheels or typed as two digits. Each dial
 * is paired with a number field, and showField swaps the two, so that one of them is visible at a
 * time. A typed number reaches the wheel when the typing ends, and from there on the wheels alone
 * give the time. OK combines that time with the calendar's marked day and hands it to dateSaved.
 */
#include "app/views/activities/calendar_view.h"

#include "app/views/common/header_bar.h"
#include "app/views/common/round_button.h"
#include "base/strings.h"
#include "scene/scene.h"

namespace vosa::app::activities {
namespace {

constexpr std::size_t kDigits = 2;
constexpr double kFieldLift = 15;
constexpr double kFullSize = 0.99;

constexpr double kArrowScale = 0.5;
constexpr double kArrowAbove = 75;
constexpr double kArrowBelow = 55;

} // namespace

CalendarView::CalendarView(Maybe<Timestamp> previouslyChosen)
    : PickerPanel(
          previouslyChosen,
          {.height = screenHeight() - HeaderBar::kHeight, .backgroundAlpha = 0.85, .wheelsY = -screenHeight() / 3.58}) {
    addKeypad(hour_, hourKeys_, minuteKeys_);
    addKeypad(minute_, minuteKeys_, hourKeys_);
    // A number still being typed is not on its wheel yet, so the check would use the old time.
    // Days are therefore refused until the typing has ended.
    calendar_->dayTapped = guarded([this](Date date) {
        return !hourKeys_.field->isTyping && !minuteKeys_.field->isTyping &&
               checkCalendarPreviousDate(date, wheelTime(), host::timestamp());
    });
    placeOk(makeRoundButton(translations().events.ok, kGreen, kOkSize),
            [this] { dateSaved(timeAt(calendar_->markedDate(), wheelTime())); });
}

// The handlers keep references to the dial and to both keypads, so these must be members that live
// as long as the panel, not temporaries.
void CalendarView::addKeypad(const Dial& dial, Keypad& keypad, Keypad& other) {
    keypad.group = dial.group;
    keypad.field =
        dial.group->add<widgets::NumberInput>(widgets::NumberInput::Options{.ident = dial.group->identifier,
                                                                            .numberCount = kDigits,
                                                                            .background = make<Node>("box", kAreaSize),
                                                                            .font = fonts().helvetica_thin,
                                                                            .fontsize = TimeWheel::kDigitSize,
                                                                            .color = kGreen});
    keypad.field->position.y = -kFieldLift;
    // The second digit ends the typing by itself, which leads on to takeTyped. The field is
    // captured by reference, since a shared pointer to it in its own handler would keep it alive
    // for good.
    keypad.field->posttyped = guarded([&field = *keypad.field] {
        if (field.isTyping && utf8::length(field.string) >= kDigits)
            field.endTyping();
    });
    keypad.field->typingEnded = guarded([&keypad] { takeTyped(keypad); });
    showField(keypad, false);

    // Nothing wakes while the field stands in for the wheel, or while the panel is drawn smaller
    // than full size, for example at a scale of 0.9.
    dial.area->focus = guarded([this, &group = *dial.group] {
        if (group.wheel->visible && absolutescalex() >= kFullSize)
            group.wake();
    });
    // The other field's typing ends first, so its number is taken over and two fields are never
    // typed in at once.
    dial.area->click = guarded([&area = *dial.area, &keypad, &other] {
        scene::stealPointers(area);
        if (other.field->isTyping)
            other.field->endTyping();
        startTyping(keypad);
    });
    addArrows(*dial.area);
}

void CalendarView::addArrows(const Node& area) {
    const auto addArrow = [&](const char* picture) {
        const auto arrow = add<scene::Image>(picture);
        arrow->setScale(kArrowScale);
        arrow->position.x = area.x();
        return arrow;
    };
    addArrow("paw/arrow_u.png")->setBottom(area.y() - kArrowAbove);
    addArrow("paw/arrow_d.png")->setTop(area.y() + kArrowBelow);
}

void CalendarView::startTyping(Keypad& keypad) {
    if (keypad.field->isTyping)
        return;
    keypad.field->newText("");
    showField(keypad, true);
    // exchange returns the old flag: the first tap gets false and merely sets it, and later taps
    // get true and start the typing.
    if (std::exchange(keypad.firsttime, true))
        keypad.field->toggleTyping();
}

// An empty field, or text that is no number, counts as 0.
void CalendarView::takeTyped(Keypad& keypad) {
    keypad.group->setValue(static_cast<int>(parseNumber(keypad.field->string).value_or(0)));
    showField(keypad, false);
}

// The wheel itself stays inactive in both states, because the dial's area has the handlers for
// touches.
void CalendarView::showField(Keypad& keypad, bool shown) {
    widgets::CarouselTimepicker& wheel = *keypad.group->wheel;
    keypad.field->visible = keypad.field->active = wheel.nevermove = shown;
    wheel.visible = wheel.alwaysmove = !shown;
    wheel.active = false;
}

} // namespace vosa::app::activities
