#pragma once

#include "app/views/activities/event_row.h"
#include "app/views/activities/list_view.h"

namespace vosa::app::activities {

// The column of the events, from the earliest on, with a divider above each month's.
class EventList final : public ListView {
public:
    EventList();

    // These four leave the laying out to `updateList`. An event by a stranger gets no row.
    void loadData(const List<EventItem>& fresh);
    void newItem(const Ref<EventItem>& event);
    void refresh(const Ref<EventItem>& event);
    void remove(const Ref<EventItem>& event);

    enum class Scroll { no, toNextEvent };
    void updateList(Scroll scroll = Scroll::no);

    Callback<void(const Ref<EventItem>&)> editTapped, deleteTapped;

private:
    void sortEvents();
    void scrollToNextEvent();

    std::vector<std::shared_ptr<EventRow>> items_;
};

} // namespace vosa::app::activities
