#pragma once

#include "data/records/permission.h"

namespace vosa::data {

struct DeviceGroup final : Record {
    Maybe<Id> productId;

    std::span<const Field> fields() const override;
};

// A phone, a router or a set-top box, as the gateway lists it.
struct Device final : Record {
    Maybe<Id> id;
    Maybe<std::string> type; // "mobile", "rgw" or "stb"
    Maybe<Id> userId;
    Maybe<std::string> identifier; // a phone's number, or a router's product
    Maybe<std::string> hash;       // a secret part of the device's public addresses
    Maybe<std::string> name;
    Maybe<std::string> phone;
    Maybe<std::string> suggestedName;
    Ref<Permission> permission;
    Ref<DeviceGroup> group;

    // Whether the account has proved that this is its phone.
    bool isBoundTo(const Maybe<Id>& account) const { return same(userId, account) && hash; }

    std::span<const Field> fields() const override;
};

// One of the account's contracts.
struct Product final : Record {
    Maybe<Id> productId;
    Maybe<std::string> type; // "broadband", "mobile" or "stb"
    Maybe<std::string> name;
    Maybe<std::string> address;
    Maybe<bool> owned;
    Maybe<bool> isNew;            // false once it belongs to the family
    Maybe<std::string> locatedBy; // "ipAddress" when the phone is on that line
    Maybe<bool> contactInfoAvailable;
    Maybe<List<Device>> devices;
    Maybe<Id> home; // the product of the home that a box was sorted into

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
