#pragma once

#include "data/records/record.h"

namespace vosa::data {

// A device on a home's Wi-Fi, with the name and the owner that the family gave it. Its home and its owner share the
// record.
struct Station final : Record {
    Maybe<Id> id; // once it has been named
    Maybe<std::string> macAddress;
    Maybe<std::string> name;
    Maybe<bool> status;    // false while it is blocked
    Maybe<bool> connected; // of a blocked one only
    Maybe<Id> deviceId;    // the owner, or else the home
    Maybe<Id> homeid;

    std::span<const Field> fields() const override;
};

struct WifiConfig final : Record {
    Maybe<bool> enabled;

    std::span<const Field> fields() const override;
};

struct WifiCapabilities final : Record {
    Maybe<bool> wirelessSetup; // the whole Wi-Fi can be switched
    Maybe<bool> hostBlocking;  // a station can be blocked

    std::span<const Field> fields() const override;
};

struct Wifi final : Record {
    Ref<WifiConfig> config;
    Ref<WifiCapabilities> capabilities;
    Maybe<List<Station>> stations;
    Maybe<std::vector<std::string>> blockedMacAddresses;

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
