/*
 * Turns a user's draft into changes of an event record and sends them to the gateway. New and
 * changed events both go through apply, so the two write the same members.
 */
#include "app/views/activities/event_item.h"

#include "app/views/activities/parts.h"
#include "app/views/activities/send_change.h"

namespace vosa::app::activities {
namespace {

void apply(const EventDraft& draft, EventItem& event) {
    event.content = draft.text;
    event.startDate = draft.start;
    event.remindAt = draft.reminder;
    event.reminderactive.reset();

    // No reminder is sent as an empty text, which the field cannot hold.
    if (draft.reminder)
        event.extra.erase("remindAt");
    else
        event.extra["remindAt"] = R"("")";
}

} // namespace

EventDraft draftOf(const EventItem& event) {
    return {.text = event.content.value_or(""), .start = event.startDate, .reminder = reminderOf(event)};
}

// An empty optional compares less than any value, so a missing time, 0 ms and 1 ms all give no
// reminder.
Maybe<Timestamp> reminderOf(const EventItem& event) {
    return event.remindAt > fromEpochMs(1) ? event.remindAt : std::nullopt;
}

Ref<EventItem> postEvent(const EventDraft& draft) {
    const auto event = std::make_shared<EventItem>();
    event->id = data::Doings::newId();
    event->createdAt = host::timestamp();
    event->createdBy = data::manager().people.myId();
    apply(draft, *event);

    return data::manager().doings.updateDoings(event, data::Save::later, [event, draft](const Ref<EventItem>& copy) {
        // Read before the copy overwrites the record. If "A" was posted and changed to "B" before
        // the answer, the copy says "A"; latest still says "B", differs from the posted draft and
        // is sent under the gateway's id.
        const EventDraft latest = draftOf(*event);
        *event = *copy;
        if (latest != draft)
            changeEvent(event, latest);
    });
}

// The record changes at once in either case. Without a gateway id nothing is sent, and postEvent's
// answer handler notices the difference.
void changeEvent(const Ref<EventItem>& event, const EventDraft& draft) {
    apply(draft, *event);
    if (isGatewayId(event->id))
        sendChange(data::manager().doings.events(), event);
}

} // namespace vosa::app::activities
