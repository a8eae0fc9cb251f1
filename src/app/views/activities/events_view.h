#pragma once

#include "app/views/activities/activity_screen.h"
#include "app/views/activities/event_editor.h"
#include "app/views/activities/event_list.h"
#include "app/views/common/list_poll.h"

namespace vosa::app::activities {

// The family's events, opened at the next one to come and merged with the gateway's every few seconds.
class EventsView final : public ActivityScreen {
public:
    explicit EventsView(const Context& context);

    void bypassStarted() override;
    void bypassEnded() override;

private:
    void getFreshInfo();
    void createNewItem(const EventDraft& draft);
    void updateItem(const Ref<EventItem>& event, const EventDraft& draft);
    void deleteItem(const Ref<EventItem>& event);

    std::shared_ptr<EventList> eventList_;
    std::shared_ptr<EventEditor> editor_;
    ListPoll poll_{*this, [this] { getFreshInfo(); }};
};

} // namespace vosa::app::activities
