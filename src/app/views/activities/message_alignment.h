#pragma once

#include "app/common.h"
#include "data/records/doings.h"

namespace vosa::app::activities {

using data::MessageItem;

// How the board's rows are to stand once the gateway's newest messages have been merged in.
struct MessageAlignment {
    struct Line {
        Ref<MessageItem> message;
        Maybe<std::size_t> row; // of those shown before; none for a message that needs a new one
    };

    std::vector<Line> lines; // oldest first
    int arrived = 0;         // messages that are newer than something the board had
    int removed = 0;
};

// Both lists are oldest first. A row goes by its id, and one that was made on this phone by its text and author.
MessageAlignment alignMessages(const List<MessageItem>& shown, const List<MessageItem>& fresh);

} // namespace vosa::app::activities
