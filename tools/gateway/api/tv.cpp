// Set-top boxes and their channels.
#include "gateway/api/routes.h"

#include <fmt/format.h>

namespace vosa::gateway {
namespace {

// This includes the show that is playing now.
constexpr int kShowsListed = 4;

// A channel plays its shows in turn for ever, so the programme never runs out.
Json programme(const Json& channel, Timestamp now) {
    const Json& shows = channel.at("shows");
    // At least one minute, so that the divisions by the length cannot be by zero.
    const std::int64_t length = Milliseconds(std::max(channel.value("minutes", 60), 1) * 1min).count();
    // Time is cut into slots of one show's length, counted from the epoch. With 30 minutes the
    // length is 1,800,000 ms, so at 10,000,000 ms slot 5 is playing, from 9,000,000 to 10,800,000.
    // With three shows, slots 5 to 8 are the shows 2, 0, 1 and 2.
    const std::int64_t playing = toEpochMs(now) / length;
    Json list = Json::array();
    // A channel without shows gets an empty list, and the test also keeps the remainder below from
    // being taken by zero.
    for (std::int64_t slot = playing; !shows.empty() && slot < playing + kShowsListed; ++slot) {
        list.push_back({{"showName", shows[slot % shows.size()]},
                        {"showStartTime", slot * length},
                        {"showEndTime", (slot + 1) * length}});
    }
    return list;
}

// A box that has no "lockedChannels" yet has nothing locked.
bool isLocked(const Json& box, const Json& channel) {
    return listHas(box.value("lockedChannels", Json::array()), channel.at("id"));
}

// Joins three sources: the channel's own data, the state of this box (locked, current) and the
// clock. The same channel can therefore look different on two boxes.
Json channelRecord(const Call& call, const Json& box, const Json& channel) {
    const std::string id = channel.at("id");
    return {{"channelId", id},
            {"channelName", channel.at("name")},
            {"channelLogoURL", fmt::format("{}/logos/{}.png", call.origin, id)},
            {"locked", isLocked(box, channel)},
            {"current", textOf(box, "channel") == id},
            {"tvShows", programme(channel, call.now)}};
}

const Json& pathChannel(const Call& call) {
    return requireBy(call.family["channels"], "id", call.params.at("channel"));
}

Json channels(const Call& call) {
    const Json& box = call.pathDevice("stb", Level::Control);
    Json list = Json::array();
    for (const Json& channel : call.family["channels"])
        list.push_back(channelRecord(call, box, channel));
    return list;
}

Json currentChannel(const Call& call) {
    const Json& box = call.pathDevice("stb", Level::Control);
    // The box's "channel" must be the id of a listed channel, since its record is built from that
    // entry.
    return channelRecord(call, box, requireBy(call.family["channels"], "id", textOf(box, "channel")));
}

Json changeChannel(const Call& call) {
    Json& box = call.pathDevice("stb", Level::Control);
    const Json& channel = pathChannel(call);
    // The lock is checked at the moment of changing, whatever the caller's level. Somebody with
    // Write has to unlock the channel first.
    if (isLocked(box, channel))
        throw Refusal{403, "The channel is locked"};
    box["channel"] = channel.at("id");
    return channelRecord(call, box, channel);
}

// Locking takes Write, while changing channels takes Control. Locking the channel that is on does
// not switch it off, because "channel" is not touched.
template <bool locked>
Json setLocked(const Call& call) {
    Json& box = call.pathDevice("stb", Level::Write);
    const Json& channel = pathChannel(call);
    // emplace adds an empty list if there is none and otherwise returns the existing one, so
    // earlier locks are kept.
    setListed(*box.emplace("lockedChannels", Json::array()).first, channel.at("id"), locked);
    return channelRecord(call, box, channel);
}

Json capabilities(const Call& call) {
    Json list = Json::array();
    // The ids come from the body, not from the path, so each is checked by itself. An exception
    // for one of them means no list at all.
    for (const std::string& id : call.bodyTexts()) {
        const Json& box = call.device(id, Level::Control);
        list.push_back({{"id", id},
                        {"wakeupCapable", box.value("wakeupCapable", true)},
                        {"standbyCapable", box.value("standbyCapable", true)}});
    }
    return list;
}

} // namespace

Routes tvRoutes() {
    return {
        {"POST /api/iptv/devices", capabilities},
        {"GET /api/iptv/{device}/channels", channels},
        {"GET /api/iptv/{device}/channels/current", currentChannel},
        {"PUT /api/iptv/{device}/channels/{channel}/change", changeChannel},
        {"PUT /api/iptv/{device}/channels/{channel}/lock", setLocked<true>},
        {"PUT /api/iptv/{device}/channels/{channel}/unlock", setLocked<false>},
    };
}

} // namespace vosa::gateway
