#pragma once

#include "data/records/home.h"
#include "data/topic.h"

namespace vosa::data {

// The set-top boxes and their channels.
class Tv : public Topic {
public:
    using Topic::Topic;

    // `done` gets the box's new `current`, or null if its list has no such channel.
    void changeChannel(const SetTopBox& box, const Ref<Channel>& channel, Got<Ref<Channel>> done = {},
                       Failed failed = {});

    // To the first channel of its list that is not locked.
    void changeToNext(const SetTopBox& box, Got<Ref<Channel>> done = {}, Failed failed = {});

    // The channel's `locked` changes at once, and is for the caller to put back.
    void setLocked(const SetTopBox& box, Channel& channel, bool locked, Done done = {}, Failed failed = {});

    // Asks what is on.
    void current(const SetTopBox& box, Got<Ref<Channel>> done = {}, Failed failed = {});

    // For each box that I may do more than see. `done` runs for every list that arrives.
    void getChannelList(const Home& home, Got<List<Channel>> done = {});
    void getChannelListForTv(const SetTopBox& box, Got<List<Channel>> done = {});

    // The stored box's list, if it has one.
    Maybe<List<Channel>> getChannels(const SetTopBox& box) const;

    // The longest list that any box has had.
    const List<Channel>& getChannels() const;

    // Fetches whether these boxes can be woken and put to stand-by.
    void getTVInfo(const std::vector<Id>& boxIds);

private:
    struct Place {
        Ref<Home> home;
        Ref<SetTopBox> box;
    };

    Maybe<Place> find(const Maybe<Id>& boxId) const;
    Ref<Channel> markCurrent(const Maybe<Id>& boxId, const Ref<Channel>& channel);
    void storeChannels(const Place& place, const List<Channel>& channels);
};

} // namespace vosa::data
