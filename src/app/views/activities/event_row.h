#pragma once

#include "app/views/activities/event_item.h"
#include "widgets/containers/lazy_content.h"

namespace vosa::app::activities {

// One event: who made it, when it starts, its text and its bell. The user's own slide open on two buttons. It keeps the
// height that its first text needs.
class EventRow final : public scene::Node, public widgets::LazyContent {
public:
    explicit EventRow(Ref<EventItem> event);

    void load_content() override;
    void unload_content() override;

    // Shuts the row, and shows the event as it is now.
    void refresh();

    const Ref<EventItem> event;

    Callback<void()> editTapped, deleteTapped;

private:
    std::shared_ptr<Node> makeOwnFace();
    void addAction(Node& box, const char* name, const char* icon, double x, Callback<void()> EventRow::*tapped);
};

} // namespace vosa::app::activities
