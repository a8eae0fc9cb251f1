#pragma once

#include "app/views/activities/event_item.h"
#include "app/views/activities/picker_box.h"
#include "app/views/activities/time_row.h"
#include "app/views/common/add_bar.h"
#include "widgets/fields/input_limit.h"

namespace vosa::app::activities {

// Where an event is written or changed. At rest it is the list's add bar. Typed in, it dims the list and rises, with
// rows for the start and the reminder above it, each of which brings up the picker.
class EventEditor final : public scene::Node {
public:
    EventEditor();

    // Opens with this event in it.
    void edit(const Ref<EventItem>& event);

    // Closes without saving.
    void cancel();

    Callback<void()> opened, closed;
    Callback<void(const EventDraft&, const Ref<EventItem>& edited)> saved; // with null for a new event

private:
    enum class State { idle, open, closing };

    void buildAddBar();
    void buildEditBox();

    void typingStarted();
    void typed(bool hasText);
    void typingEnded();
    void buttonTapped();
    void showIcon(bool hasText);

    void chooseStart();
    void toggleReminder();
    void openPicker(const std::string& caption, Maybe<Timestamp> preselected, Duration linger,
                    Maybe<Timestamp> EventDraft::*time);
    void showTimes();

    void close();
    void gateTouches();

    std::shared_ptr<Node> black_;
    std::shared_ptr<AddBar> addbar_;
    std::shared_ptr<widgets::InputLimit> addInput_;
    std::shared_ptr<Node> edit_;
    std::shared_ptr<TimeRow> dateButton_;
    std::shared_ptr<TimeRow> reminder_;
    std::shared_ptr<PickerBox> calendarBox_;

    State state_ = State::idle;
    Ref<EventItem> item_;
    EventDraft draft_; // its text is the field's until it is saved
};

} // namespace vosa::app::activities
