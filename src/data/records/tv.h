#pragma once

#include "data/records/device.h"

namespace vosa::data {

struct TvShow final : Record {
    Maybe<std::string> showName;
    Maybe<Timestamp> showStartTime;
    Maybe<Timestamp> showEndTime;

    std::span<const Field> fields() const override;
};

struct Channel final : Record {
    Maybe<Id> channelId;
    Maybe<std::string> channelName;
    Maybe<std::string> channelLogoURL;
    Maybe<bool> locked;
    Maybe<bool> current;
    Maybe<List<TvShow>> tvShows;

    std::span<const Field> fields() const override;
};

struct SetTopBox final : Record {
    Maybe<Id> id;
    Maybe<std::string> type;
    Maybe<std::string> identifier;
    Maybe<std::string> name;
    Ref<Permission> permission;
    Ref<DeviceGroup> group;
    Maybe<List<Channel>> channels;
    Ref<Channel> current; // one of `channels`, where they have it
    Maybe<bool> wakeupCapable;
    Maybe<bool> standbyCapable;

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
