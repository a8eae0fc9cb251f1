#pragma once

#include "app/views/activities/picker_panel.h"
#include "widgets/fields/number_input.h"

namespace vosa::app::activities {

// The date-and-time picker. A tap on a wheel turns it into a field, for typing the number. It never closes itself.
class CalendarView final : public PickerPanel {
public:
    explicit CalendarView(Maybe<Timestamp> previouslyChosen);

    Callback<void(Timestamp)> dateSaved; // may get a time that has passed

private:
    struct Keypad {
        std::shared_ptr<TimeWheel> group;
        std::shared_ptr<widgets::NumberInput> field;
        bool firsttime = false; // its area has had the first tap, which shows the field with no keyboard
    };

    void addKeypad(const Dial& dial, Keypad& keypad, Keypad& other);
    void addArrows(const Node& area);
    static void startTyping(Keypad& keypad);
    static void takeTyped(Keypad& keypad);
    static void showField(Keypad& keypad, bool shown);

    Keypad hourKeys_;
    Keypad minuteKeys_;
};

} // namespace vosa::app::activities
