#pragma once

#include "app/views/activities/list_view.h"
#include "app/views/activities/message_row.h"

namespace vosa::app::activities {

// The column of the board's messages, the oldest at the top.
class MessageRows final : public ListView {
public:
    using Rows = std::vector<std::shared_ptr<MessageRow>>;

    MessageRows();

    const Rows& rows() const { return rows_; }
    List<data::MessageItem> messages() const;

    // Lays these out in place of the present ones. The messages that are in view stay there, whatever comes in above.
    void setRows(Rows rows);

    // Makes room for the raised add bar, or gives it back.
    void setTyping(bool typing);

    void scrollToEnd(widgets::Arrival arrival = widgets::Arrival::eased);

private:
    void updateContentHeight();
    void shiftBy(double distance);

    Rows rows_;
    bool typing_ = false;
};

} // namespace vosa::app::activities
