/*
 * Keeps one row for each event shown and lays the rows out by start, with a divider at each change
 * of month. Loading, adding and removing change only items_; updateList then sorts it and rebuilds
 * the children from it. Changes can thus be gathered before one layout, but they do not show until
 * updateList has run.
 */
#include "app/views/activities/event_list.h"

#include "app/views/activities/calendar.h"
#include "app/views/activities/parts.h"
#include "data/topic.h"

namespace vosa::app::activities {
namespace {

constexpr double kDividerHeight = 45;
constexpr double kDividerTextSize = 18;
constexpr double kLastPastEventY = 135; // of its centre, from the screen's top

// The title is also the node's identifier, by which updateList finds the divider again.
std::shared_ptr<scene::Node> createCategoryItem(const std::string& title) {
    const auto divider = make<scene::Node>(title, Size{screenWidth(), kDividerHeight});
    addBand(*divider, kActionBand);
    addShadow(*divider);
    divider->add<scene::Label>(title, kDividerTextSize, fonts().helvetica_regular, kWhite);
    return divider;
}

} // namespace

EventList::EventList() : ListView("eventList") {
    loaddistance = visibledistance = screenHeight() / 2;
    unloaddistance = screenHeight();
}

void EventList::loadData(const List<EventItem>& fresh) {
    // A row survives only if the fresh list has its event with the same content. A changed event
    // loses its row here and gets a new one below, while unchanged rows keep their record.
    std::erase_if(items_, [&fresh](const auto& row) {
        const auto copy = data::findItem(fresh, row->event->id);
        return !copy || !data::sameContent(*copy, *row->event);
    });
    for (const auto& event : fresh) {
        if (!data::findFirst(items_, [&event](const EventRow& row) { return row.event->id == event->id; }))
            newItem(event);
    }
}

// Does not look for an existing row, so the caller must make sure that there is none.
void EventList::newItem(const Ref<EventItem>& event) {
    if (!isKnownMember(event->createdBy))
        return;
    const auto& row = items_.emplace_back(make<EventRow>(event));
    row->editTapped = guarded([this, event] { editTapped(event); });
    row->deleteTapped = guarded([this, event] { deleteTapped(event); });
}

// A poll may have replaced the row while its event was being edited.
void EventList::refresh(const Ref<EventItem>& event) {
    // Compares the records themselves, not their ids. A row that a poll has built around another
    // record with the same id does not match, and is replaced by one for this record.
    if (const auto row = data::findFirst(items_, [&event](const EventRow& row) { return row.event == event; }))
        return row->refresh();
    remove(event);
    newItem(event);
}

void EventList::remove(const Ref<EventItem>& event) {
    std::erase_if(items_, [&event](const auto& row) { return row->event->id == event->id; });
}

void EventList::updateList(Scroll scroll) {
    sortEvents();
    // Taken before the children are detached, so that dividers can be used again instead of being
    // built anew.
    const Children former = instance->children();
    instance->detachChildren();

    // Each goes beneath the one before, whose shadow falls on it.
    double edge = contentTop();
    const auto append = [&](const std::shared_ptr<Node>& node) {
        addAt(0, node)->setTop(edge);
        edge = node->bottom();
    };

    double rowsHeight = 0;
    Maybe<Month> month;
    for (const auto& row : items_) {
        const Month rowMonth = dateOf(startOf(*row->event)).month;
        // The month starts out empty, which differs from any month, so the first row gets a
        // divider too. Rows in March, March and April give two dividers.
        if (std::exchange(month, rowMonth) != rowMonth) {
            const std::string title = monthTitle(rowMonth);
            const auto kept = std::ranges::find(former, title, &Node::identifier);
            append(kept != former.end() ? *kept : createCategoryItem(title));
        }
        append(row);
        rowsHeight += row->height();
    }

    // Half a screen of empty space is added below the last row.
    setContentHeight(edge - contentTop() + screenHeight() / 2);
    if (scroll == Scroll::toNextEvent)
        scrollToNextEvent();
    rewindIfShort(rowsHeight);
    host::requestRepaint();
}

// An event without a start counts as the epoch and comes before later ones. Events with the same
// start keep their order.
void EventList::sortEvents() {
    std::ranges::stable_sort(items_, {}, [](const auto& row) { return startOf(*row->event); });
}

// Needs the rows sorted and placed, since it takes the first one after the present and reads the
// position of the one before it. If no event has passed, or none is to come, the list stays where
// it is.
void EventList::scrollToNextEvent() {
    const auto next = std::ranges::find_if(items_, [](auto& row) { return startOf(*row->event) > host::timestamp(); });
    if (next != items_.begin() && next != items_.end())
        movetoy(std::clamp(screenTop() + kLastPastEventY - y() - (*std::prev(next))->y(), endOffset(), 0.0));
}

} // namespace vosa::app::activities
