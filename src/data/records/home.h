#pragma once

#include "data/records/pictures.h"
#include "data/records/tv.h"
#include "data/records/wifi.h"

namespace vosa::data {

// A broadband line with its router and its set-top boxes.
struct Home final : Record {
    Maybe<Id> id; // the router's, or the productId until it is registered
    Maybe<Id> productId;
    Maybe<Id> userId;
    Maybe<std::string> type;       // "broadband" or "rgw"
    Maybe<std::string> identifier; // the product that its boxes name
    Maybe<std::string> name;
    Maybe<std::string> address;
    Maybe<std::string> hash;
    Ref<DeviceGroup> group;
    Ref<Permission> permission;
    Maybe<List<Device>> devices;
    Maybe<List<SetTopBox>> tvs;
    Ref<Wifi> wifi;
    Ref<Pictures> bg;
    Maybe<bool> atHome;
    Maybe<bool> getperm;
    Maybe<std::string> rusLan;
    Maybe<double> pickingScreen;

    // What I may do there.
    Maybe<Level> level() const { return levelOf(permission); }

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
