#pragma once

#include "data/records/record.h"

namespace vosa::data {

struct GeofenceSetting final : Record {
    Maybe<Id> id;
    Maybe<Id> geofenceId;
    Maybe<Id> deviceId;                // without one, it holds for every member
    Maybe<std::string> transitionType; // "entry" or "exit"
    Maybe<bool> notify;

    bool covers(const Maybe<Id>& device, const Maybe<std::string>& transition) const {
        return transitionType == transition && (!deviceId || !device || deviceId == device);
    }

    std::span<const Field> fields() const override;
};

struct GeofenceEvent final : Record {
    Maybe<Id> deviceId;
    Maybe<Id> geofenceId;
    Maybe<std::string> transitionType;
    Maybe<Timestamp> transitionTime;

    std::span<const Field> fields() const override;
};

// A circle on the map that some devices report entering and leaving.
struct Geofence final : Record {
    Maybe<Id> id;
    Maybe<std::string> name;
    Maybe<std::string> type; // picks its icon
    Maybe<double> latitude;
    Maybe<double> longitude;
    Maybe<double> radius; // in metres
    Maybe<std::vector<Id>> deviceIds;
    Maybe<List<GeofenceSetting>> settings;
    Maybe<bool> added; // false from its creation here until the next sync

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
