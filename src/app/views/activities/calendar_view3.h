#pragma once

#include "app/views/activities/picker_panel.h"

namespace vosa::app::activities {

// A second form of the date-and-time picker, which no screen opens. It counts in seconds, nothing can be typed into it,
// and its wheels count only once a day has been tapped.
class CalendarView3 final : public PickerPanel {
public:
    using Seconds = std::chrono::sys_seconds;

    explicit CalendarView3(Maybe<Seconds> previouslyChosen);

    Callback<void(Seconds)> dateSaved;

private:
    void listenTo(const Dial& dial);
    Timestamp chosenTime() const;

    Maybe<Timestamp> preselected_;
    Maybe<int> chosenDay_;
};

} // namespace vosa::app::activities
