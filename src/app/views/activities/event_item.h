#pragma once

#include "app/common.h"
#include "data/records/doings.h"

// What the user can do to an event, apart from how it is shown.
namespace vosa::app::activities {

using data::EventItem;

// All of an event that the user chooses.
struct EventDraft {
    std::string text;
    Maybe<Timestamp> start;
    Maybe<Timestamp> reminder;

    bool operator==(const EventDraft&) const = default;
};

EventDraft draftOf(const EventItem& event);

// The gateway has several ways of saying that there is none.
Maybe<Timestamp> reminderOf(const EventItem& event);

inline Timestamp startOf(const EventItem& event) {
    return event.startDate.value_or(Timestamp());
}

// When the gateway answers, the record becomes the gateway's in place, even if the screen has gone.
Ref<EventItem> postEvent(const EventDraft& draft);

// The change to an event that the gateway has not named yet is sent when it does.
void changeEvent(const Ref<EventItem>& event, const EventDraft& draft);

} // namespace vosa::app::activities
