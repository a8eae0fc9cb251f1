#pragma once

#include "data/net/https_request.h"
#include "data/records/home.h"
#include "data/records/person.h"
#include "data/records/push_payload.h"
#include "data/topic.h"

namespace vosa::data {

// Asking for rights, granting them and changing them.
class Permissions : public Topic {
public:
    using Topic::Topic;

    // Fetches who may do what with my devices into my record's `ownpermissions`. `done` runs after every reply.
    void getPermissionsTowardsMe(Done done = {}, HttpsRequest::Frames frames = HttpsRequest::Frames::whenFinished);

    void requestPermission(const Person& member, Done done = {}, Failed failed = {});
    void requestPermissionProduct(const Home& home, Done done = {}, Failed failed = {});
    void acceptPermission(const RightsOffer& offer, Done done = {}, Failed failed = {});

    // Sends the level that the entry has now: that of its nested permission, where it has one.
    void changeDevicePermission(const PermissionEntry& entry, Done done = {}, Failed failed = {});

    // Asks to become the user of my record's device, and tells whether this phone can confirm it with a call. `done`
    // gets null for a reply that passed the check and holds no request.
    bool requestUsership(Got<Ref<PermissionRequest>> done, Failed failed = {});
    void checkPermission(const PermissionRequest& request, Got<Ref<PermissionRequest>> done, Failed failed = {});
};

} // namespace vosa::data
