#include "data/tv.h"

#include "data/data_manager.h"
#include "data/reply.h"
#include "host/analytics.h"

namespace vosa::data {
namespace {

constexpr std::string_view kScreen = "main.home.tv";

std::string channelsPath(const SetTopBox& box) {
    return fmt::format("/api/iptv/{}/channels", segment(box.id));
}

std::string channelPath(const SetTopBox& box, const Channel& channel) {
    return fmt::format("{}/{}", channelsPath(box), segment(channel.channelId));
}

} // namespace

void Tv::changeChannel(const SetTopBox& box, const Ref<Channel>& channel, Got<Ref<Channel>> done, Failed failed) {
    if (!box.id || !channel || !channel->channelId)
        return failed(Failure::refusal);
    host::analytics().sendEvent("Clicks", kScreen, "Change TV channel");

    const auto changed = [this, id = box.id, channel, done] {
        const auto place = find(id);
        if (!place || place->box->channels)
            return done(markCurrent(id, channel));
        place->box->current = channel;
        getChannelListForTv(*place->box, [this, id, channel] { markCurrent(id, channel); });
        done(channel);
    };
    manager_.gateway.command(
        {.method = "PUT", .path = channelPath(box, *channel) + "/change", .subject = channelsPath(box)}, changed,
        std::move(failed));
}

void Tv::changeToNext(const SetTopBox& box, Got<Ref<Channel>> done, Failed failed) {
    const auto open = findFirst(orEmpty(box.channels), [](const Channel& channel) { return channel.locked != true; });
    changeChannel(box, open, std::move(done), std::move(failed));
}

Ref<Channel> Tv::markCurrent(const Maybe<Id>& boxId, const Ref<Channel>& channel) {
    const auto place = find(boxId);
    if (!place)
        return nullptr;
    const auto listed = findFirst(orEmpty(place->box->channels),
                                  [&channel](const Channel& entry) { return entry.channelId == channel->channelId; });
    if (listed)
        listed->current = true;
    place->box->current = listed ? listed : channel;
    manager_.homes.refresh(place->home);
    return listed;
}

void Tv::setLocked(const SetTopBox& box, Channel& channel, bool locked, Done done, Failed failed) {
    channel.locked = locked;
    host::analytics().sendEvent("Clicks", kScreen, "Toggle TV channel lock", locked ? 0 : 1);
    const std::string path = channelPath(box, channel);
    manager_.gateway.command({.method = "PUT", .path = path + (locked ? "/lock" : "/unlock"), .subject = path},
                             std::move(done), std::move(failed));
}

void Tv::current(const SetTopBox& box, Got<Ref<Channel>> done, Failed failed) {
    manager_.gateway.send({.path = channelsPath(box) + "/current", .failed = failed},
                          [this, id = box.id, done, failed](const Reply& reply) {
                              const auto channel = reply.record<Channel>();
                              if (!channel)
                                  return failed(Failure::refusal);
                              for (const auto& home : List<Home>(manager_.homes.getHomes())) {
                                  if (const auto stored = findItem(orEmpty(home->tvs), id)) {
                                      stored->current = channel;
                                      manager_.homes.refresh(home);
                                  }
                              }
                              done(channel);
                          });
}

void Tv::getChannelList(const Home& home, Got<List<Channel>> done) {
    for (const auto& box : orEmpty(home.tvs))
        getChannelListForTv(*box, done);
}

void Tv::getChannelListForTv(const SetTopBox& box, Got<List<Channel>> done) {
    if (!box.id || levelOf(box.permission) <= Level::read)
        return;
    manager_.gateway.send({.path = channelsPath(box)}, [this, id = box.id, done](const Reply& reply) {
        const auto channels = reply.as<List<Channel>>();
        if (const auto place = find(id); place && channels) {
            storeChannels(*place, *channels);
            done(*channels);
        }
    });
}

void Tv::storeChannels(const Place& place, const List<Channel>& channels) {
    if (auto playing = findFirst(channels, [](const Channel& channel) { return channel.current == true; }))
        place.box->current = std::move(playing);
    place.box->channels = channels;
    manager_.homes.refresh(place.home);
    if (channels.size() > getChannels().size())
        manager_.stores.channels->items = channels;
}

Maybe<List<Channel>> Tv::getChannels(const SetTopBox& box) const {
    const auto place = find(box.id);
    return place ? place->box->channels : std::nullopt;
}

const List<Channel>& Tv::getChannels() const {
    return *manager_.stores.channels->items;
}

void Tv::getTVInfo(const std::vector<Id>& boxIds) {
    manager_.gateway.send({.method = "POST", .path = "/api/iptv/devices", .body = jsonText(encode(boxIds))},
                          [this](const Reply& reply) {
                              for (const auto& info : reply.list<SetTopBox>()) {
                                  if (const auto place = find(info->id)) {
                                      place->box->wakeupCapable = info->wakeupCapable;
                                      place->box->standbyCapable = info->standbyCapable;
                                  }
                              }
                          });
}

Maybe<Tv::Place> Tv::find(const Maybe<Id>& boxId) const {
    for (const auto& home : manager_.homes.getHomes()) {
        if (auto box = findItem(orEmpty(home->tvs), boxId))
            return Place{home, std::move(box)};
    }
    return std::nullopt;
}

} // namespace vosa::data
