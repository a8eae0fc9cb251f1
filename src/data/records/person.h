#pragma once

#include "data/records/data_usage.h"
#include "data/records/device.h"
#include "data/records/geofence.h"
#include "data/records/pictures.h"
#include "data/records/position.h"
#include "data/records/wifi.h"

namespace vosa::data {

// Which changes the user is told of. An absent one counts as true.
struct UserSettings final : Record {
    Maybe<bool> shopping_update_notify;
    Maybe<bool> notice_update_notify;
    Maybe<bool> reminder_update_notify;

    std::span<const Field> fields() const override;
};

// A member of the family. Somebody else's record is their device's too; my own has a `device`.
struct Person final : Record {
    Maybe<Id> id;
    Maybe<Id> userId;
    Maybe<std::string> type;
    Maybe<std::string> name;
    Maybe<std::string> phone;
    Maybe<std::string> identifier;
    Maybe<std::string> hash;
    Ref<DeviceGroup> group;
    Ref<Permission> permission;
    Maybe<Color> color;
    Ref<Pictures> bg;
    Maybe<std::string> rusLan;   // "moja" or "moi": the gender of the Russian "my"
    Maybe<double> pickingScreen; // the crop's step, while the photo picker is in front of it
    Maybe<Timestamp> timestamp;  // of the last merge
    Maybe<bool> getperm;         // rights are to be asked for once the member is registered
    Ref<DataUsage> dataUsage;
    Maybe<double> batteryLevel;
    Maybe<double> volumeLevel;
    Maybe<List<Station>> wifidevices;
    Ref<Position> location;
    Maybe<List<GeofenceEvent>> geohistory; // newest first

    // On my own record only.
    Maybe<bool> isme;
    Ref<Device> device;
    Maybe<std::string> msisdn;
    Maybe<std::string> language;
    Maybe<std::string> personalCode;
    Maybe<Timestamp> usageTermsAcceptedAt;
    Maybe<List<PermissionEntry>> ownpermissions;
    Ref<UserSettings> settings;

    // The id that the gateway knows their phone by.
    const Maybe<Id>& deviceId() const { return device ? device->id : id; }

    bool hasBoundDevice() const { return device && device->isBoundTo(id); }

    // What I may do with their phone.
    Maybe<Level> level() const { return levelOf(device ? device->permission : permission); }

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
