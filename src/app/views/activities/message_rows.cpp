#include "app/views/activities/message_rows.h"

#include "data/topic.h"

namespace vosa::app::activities {
namespace {

constexpr double kLoadMargin = 200;
constexpr double kRoomBelow = 120;

} // namespace

MessageRows::MessageRows() : ListView("message rows") {
    loaddistance = visibledistance = screenHeight() + kLoadMargin;
}

List<data::MessageItem> MessageRows::messages() const {
    List<data::MessageItem> messages;
    for (const auto& row : rows_)
        messages.push_back(row->message());
    return messages;
}

void MessageRows::setRows(Rows rows) {
    const Rows former = std::exchange(rows_, std::move(rows));
    const auto anchor = std::ranges::find_first_of(rows_, former);
    const double anchorWas = anchor == rows_.end() ? 0 : (*anchor)->y();

    // Each goes beneath the one before, whose shadow falls on it.
    instance->detachChildren();
    double edge = contentTop();
    for (const auto& row : rows_) {
        addAt(0, row)->setTop(edge);
        edge = row->bottom();
    }
    if (anchor != rows_.end())
        shiftBy(anchorWas - (*anchor)->y());
    updateContentHeight();

    for (const auto& row : rows_) {
        if (!data::holds(former, row) && std::abs(row->absolutey()) < screenHeight())
            row->isinView();
    }
}

void MessageRows::setTyping(bool typing) {
    typing_ = typing;
    updateContentHeight();
    scrollToEnd();
}

// Above the raised bar there is no room to spare.
void MessageRows::scrollToEnd(widgets::Arrival arrival) {
    movetoy(std::min(endOffset() + (typing_ ? kRoomBelow : 0), 0.0), arrival);
}

void MessageRows::updateContentHeight() {
    const double rowsHeight = rows_.empty() ? 0 : rows_.back()->bottom() - contentTop();
    setContentHeight(rowsHeight + (typing_ ? screenHeight() / 2 : 0) + kRoomBelow);
}

// A finger that is pulling the list keeps its hold.
void MessageRows::shiftBy(double distance) {
    instance->position.y += distance;
    instance->targetposition.y += distance;
    instance->pressOffset.y += distance;
}

} // namespace vosa::app::activities
