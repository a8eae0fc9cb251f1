#include "app/views/activities/message_alignment.h"

#include "app/views/activities/parts.h"

namespace vosa::app::activities {
namespace {

using Line = MessageAlignment::Line;

bool hasRow(const Line& line) {
    return line.row.has_value();
}

// Ids go first, so that a second "ok" on its way to the gateway is not taken for the first one.
std::vector<Line> findRows(const List<MessageItem>& shown, const List<MessageItem>& fresh) {
    std::vector<Line> lines;
    for (const auto& message : fresh)
        lines.push_back({.message = message});

    std::vector<bool> taken(shown.size());
    const auto pair = [&](auto first, auto matches) {
        for (Line& line : std::span(first, lines.end())) {
            for (std::size_t row = 0; row < shown.size() && !line.row; ++row) {
                if (!taken[row] && matches(*shown[row], *line.message)) {
                    line.row = row;
                    taken[row] = true;
                }
            }
        }
    };
    pair(lines.begin(), [](const MessageItem& held, const MessageItem& message) { return held.id == message.id; });

    // Nothing that is older than a message of the board can have just been posted.
    const auto firstKnown = std::ranges::find_if(lines, hasRow);
    pair(firstKnown == lines.end() ? lines.begin() : firstKnown,
         [](const MessageItem& held, const MessageItem& message) {
             return !isGatewayId(held.id) && held.content == message.content && held.createdBy == message.createdBy;
         });
    return lines;
}

} // namespace

MessageAlignment alignMessages(const List<MessageItem>& shown, const List<MessageItem>& fresh) {
    const std::vector<Line> listed = findRows(shown, fresh);
    const auto firstKnown = std::ranges::find_if(listed, hasRow);
    const bool overlaps = firstKnown != listed.end();

    // What stands before the first known message is history that the list happens to reach, and no news.
    MessageAlignment result;
    if (!shown.empty()) {
        result.arrived =
            static_cast<int>(std::count_if(overlaps ? firstKnown : listed.begin(), listed.end(), std::not_fn(hasRow)));
    }

    std::vector<Line> unconfirmed;
    for (std::size_t row = 0; row < shown.size(); ++row) {
        if (std::ranges::find(listed, row, &Line::row) != listed.end())
            continue;
        const bool isOlder = overlaps ? row < *firstKnown->row : fresh.empty() || isGatewayId(shown[row]->id);
        (isOlder ? result.lines : unconfirmed).push_back({shown[row], row});
    }
    result.lines.insert(result.lines.end(), listed.begin(), listed.end());

    // A list with no news may simply be older than the rows that it lacks.
    if (result.arrived == 0)
        result.lines.insert(result.lines.end(), unconfirmed.begin(), unconfirmed.end());
    else
        result.removed = static_cast<int>(unconfirmed.size());
    return result;
}

} // namespace vosa::app::activities
