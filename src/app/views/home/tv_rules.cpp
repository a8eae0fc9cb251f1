/*
 * Answers questions about set-top boxes, channels and programmes from the records and the time
 * passed in, and keeps no state.
 */
#include "app/views/home/tv_rules.h"

#include "base/strings.h"
#include "data/topic.h"

namespace vosa::app {

std::string displayName(const data::SetTopBox& box, std::size_t number) {
    const std::string name = box.name.value_or("");
    if (name.empty() || name == " ")
        return fmt::format("TV{}", number);
    return name == "lg" ? "LG" : name;
}

bool isAmino(const data::SetTopBox& box) {
    return box.permission && asciiLower(box.permission->name.value_or("")) == "amino";
}

bool isSameChannel(const Ref<data::Channel>& a, const Ref<data::Channel>& b) {
    // Null matches nothing, not even another null.
    return a && b && data::same(a->channelId, b->channelId);
}

Ref<data::TvShow> programmeOn(const data::Channel& channel, Timestamp now) {
    const auto shows = data::orEmpty(channel.tvShows);
    // Takes the first match in list order. A show without an end time compares as earlier than now
    // and is passed over.
    const auto running = data::findFirst(shows, [now](const data::TvShow& show) { return show.showEndTime > now; });
    return running || shows.empty() ? running : shows.front();
}

double progressOf(const data::TvShow& show, Timestamp now) {
    if (!show.showStartTime || !show.showEndTime)
        return 0;
    // These two tests leave only times strictly between start and end, so the divisor below is
    // never zero. A show from 20:00 to 21:00 gives a quarter at 20:15.
    if (now >= *show.showEndTime)
        return 1;
    if (now <= *show.showStartTime)
        return 0;
    return Duration(now - *show.showStartTime) / Duration(*show.showEndTime - *show.showStartTime);
}

} // namespace vosa::app
