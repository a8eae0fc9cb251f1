#pragma once

#include "base/signal.h"
#include "data/net/https_request.h"
#include "data/records/person.h"
#include "data/topic.h"
#include "host/bgservice.h"

namespace vosa::data {

// The family's geofences, at the gateway, in the store, and at the background service for those of this phone. A
// completion runs after every reply that passes the check, also one with a `message`.
class Geofences : public Topic {
public:
    using Topic::Topic;

    Ref<Geofence> getGeofence(const Maybe<Id>& id) const;

    // Copies of them all.
    List<Geofence> getGeofences() const;

    // The stored records that apply to a member's device.
    List<Geofence> getGeofences(const Person& person) const;

    // Replaces the store, unless the gateway has none.
    Weak<HttpsRequest> all(Done done = {});

    // `done` gets the stored record, or null.
    void create(const Geofence& fence, Got<Ref<Geofence>> done = {});
    void update(const Geofence& fence, Done done = {});

    // One request, and one `done`, for each device. A fence goes with its last device.
    void removeDevices(const Geofence& fence, std::vector<Id> devices, Done done = {});
    void addDevices(const Geofence& fence, const std::vector<Id>& devices, Done done = {});

    // Into each member's `geohistory`.
    void getGeofenceHistory(Done done = {});

    // Into each fence's `settings`.
    void getGeofenceSettings(Done done = {});

    // Whether I am told when the member makes this transition, "entry" or "exit", at the fence.
    void updateGeofenceSettings(const Person& person, const Geofence& fence, const std::string& transitionType,
                                bool notify, Done done = {});

    Signal<> geofenceHistory; // the histories, or the fences that they name, have changed

private:
    List<Geofence>& stored() const;
    std::vector<host::GeofenceEntry> ownEntries(const List<Geofence>& fences) const;
    void replaceAll(const List<Geofence>& fences);
    void syncService(host::BGService& service, const List<Geofence>& fences, std::vector<Id> known,
                     bool versionChanged);
    void storeHistory(List<GeofenceEvent> events);
    // Notes who is in the family and their histories, and tells whether that differs from what was noted last.
    bool noteHistories();

    bool firstGeofencesSent_ = false;
    bool fencesChanged_ = false; // since the listeners were last told of the histories
    std::vector<std::pair<std::weak_ptr<Person>, List<GeofenceEvent>>> noted_;
};

} // namespace vosa::data
