#include "app/views/activities/events_view.h"

#include "app/views/common/header_bar.h"
#include "data/data_manager.h"

namespace vosa::app::activities {
namespace {

constexpr const char* kAnalyticsPath = "main.activities.reminder";

data::Doings& doings() {
    return data::manager().doings;
}

} // namespace

EventsView::EventsView(const Context& context)
    : ActivityScreen("eventsView", context), eventList_(add<EventList>()), editor_(add<EventEditor>()) {
    add<HeaderBar>(translations().events.title);
    eventList_->loadData(doings().events());
    eventList_->updateList(EventList::Scroll::toNextEvent);

    eventList_->editTapped = guarded([this](const Ref<EventItem>& event) { editor_->edit(event); });
    eventList_->deleteTapped = guarded([this](const Ref<EventItem>& event) { deleteItem(event); });
    editor_->opened = guarded([this] { setTyping(true); });
    editor_->closed = guarded([this] {
        eventList_->updateList();
        setTyping(false);
    });
    editor_->saved = guarded([this](const EventDraft& draft, const Ref<EventItem>& edited) {
        edited ? updateItem(edited, draft) : createNewItem(draft);
    });
    addHint(translations().hints.eventList, eventList_);
}

void EventsView::bypassStarted() {
    analytics().sendAppView(kAnalyticsPath);
    poll_.start();
}

// The back key closes the tab, and the keyboard must not outstay it.
void EventsView::bypassEnded() {
    poll_.stop();
    editor_->cancel();
}

void EventsView::getFreshInfo() {
    doings().allEventsList(guarded([this] {
        eventList_->loadData(doings().events());
        eventList_->updateList();
    }));
}

void EventsView::createNewItem(const EventDraft& draft) {
    analytics().sendEvent("Clicks", kAnalyticsPath, "New event");
    eventList_->newItem(postEvent(draft));
    eventList_->updateList(EventList::Scroll::toNextEvent);
}

void EventsView::updateItem(const Ref<EventItem>& event, const EventDraft& draft) {
    analytics().sendEvent("Clicks", kAnalyticsPath, "Update event");
    changeEvent(event, draft);
    eventList_->refresh(event);
}

void EventsView::deleteItem(const Ref<EventItem>& event) {
    doings().remove(*event);
    analytics().sendEvent("Clicks", kAnalyticsPath, "Delete event");
    eventList_->remove(event);
    eventList_->updateList();
}

} // namespace vosa::app::activities
