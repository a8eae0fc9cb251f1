/*
 * Sends the requests about rights to the gateway: reading those on my devices, asking for more,
 * accepting an offer and changing a level. Where an id that the path needs is missing, `failed`
 * runs at once, before the method returns, and nothing is sent. Plain commands leave both
 * callbacks to the gateway. The two requests that expect a record in the reply judge it
 * themselves, so they use `failed` for the sending and again in the reply.
 */
#include "data/permissions.h"

#include "data/data_manager.h"
#include "data/reply.h"
#include "host/intent_manager.h"

namespace vosa::data {

void Permissions::getPermissionsTowardsMe(Done done, HttpsRequest::Frames frames) {
    manager_.gateway.send({.path = "/api/devices/permissions", .frames = frames},
                          [this, done, frames](const Reply& reply) {
                              // Made before the records change and destroyed at the end of the
                              // callback, so its lifetime also covers what `done` does.
                              const RepaintIfRecordsChange repaint(manager_, frames);
                              const auto entries = reply.as<List<PermissionEntry>>();
                              if (const auto own = entries ? manager_.people.getMe() : nullptr) {
                                  own->ownpermissions = entries;
                                  manager_.people.refresh(own);
                              }
                              done();
                          });
}

void Permissions::requestPermission(const Person& member, Done done, Failed failed) {
    if (!member.deviceId())
        return failed(Failure::refusal);
    manager_.gateway.command(
        {.method = "POST", .path = fmt::format("/api/devices/{}/requestPermission", segment(member.deviceId()))},
        std::move(done), std::move(failed));
}

void Permissions::requestPermissionProduct(const Home& home, Done done, Failed failed) {
    if (!home.identifier)
        return failed(Failure::refusal);
    manager_.gateway.command(
        {.method = "POST", .path = fmt::format("/api/products/{}/requestPermission", segment(Id(*home.identifier)))},
        std::move(done), std::move(failed));
}

void Permissions::acceptPermission(const RightsOffer& offer, Done done, Failed failed) {
    manager_.gateway.command({.method = "POST",
                              .path = "/api/permissionRequests/accept",
                              .body = body({{"token", offer.token}, {"value", offer.value}})},
                             std::move(done), std::move(failed));
}

void Permissions::changeDevicePermission(const PermissionEntry& entry, Done done, Failed failed) {
    // The id and the level have to come from the same place. With a nested permission both are
    // taken from it, and its missing id is a refusal even if the entry has an id of its own.
    const Ref<Permission>& nested = entry.permission;
    const Maybe<Id>& id = nested ? nested->id : entry.id;
    if (!id)
        return failed(Failure::refusal);
    const std::string path = "/api/devices/permissions/" + segment(id);
    // The path serves as the subject, so a newer change to the same permission replaces an earlier
    // one that is still waiting to be sent again, while changes to other permissions are left
    // alone.
    manager_.gateway.command({.method = "PUT",
                              .path = path,
                              .body = body({{"permissionType", nested ? nested->type : entry.permissionType}}),
                              .subject = path},
                             std::move(done), std::move(failed));
}

bool Permissions::requestUsership(Got<Ref<PermissionRequest>> done, Failed failed) {
    // Worked out first because it is returned in either case: the result says whether this phone
    // can call, not whether the request went out. It also goes into the address as "true" or
    // "false".
    const bool canCall = host::services().intents.isAbleToCall();
    const auto own = manager_.people.getMe();
    // Without a record of mine, getMe() has just asked for one, so a later try can succeed where
    // this one is refused.
    if (!own || !own->device || !own->device->id) {
        failed(Failure::refusal);
        return canCall;
    }
    manager_.gateway.send(
        {.method = "POST",
         .path = fmt::format("/api/devices/{}/requestUsership/?suppressDelivery={}", segment(own->device->id), canCall),
         .failed = failed},
        [done, failed](const Reply& reply) {
            if (reply.isRefused())
                failed(Failure::refusal);
            else
                done(reply.record<PermissionRequest>());
        });
    return canCall;
}

void Permissions::checkPermission(const PermissionRequest& request, Got<Ref<PermissionRequest>> done, Failed failed) {
    if (!request.id)
        return failed(Failure::refusal);
    manager_.gateway.send({.path = "/api/permissionRequests/" + segment(request.id), .failed = failed},
                          [done, failed](const Reply& reply) {
                              // A reply without a request in it is a failure here, unlike in
                              // requestUsership(), which passes the null on.
                              if (const auto state = reply.record<PermissionRequest>())
                                  done(state);
                              else
                                  failed(Failure::refusal);
                          });
}

} // namespace vosa::data
