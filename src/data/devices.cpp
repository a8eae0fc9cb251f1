/*
 * Wraps the gateway's device calls, turning each reply into a record, a list or a plain success
 * for the caller's callbacks. Where a method takes a failure callback, it serves both for a
 * request that fails and for a reply that is refused or, when a record is expected, cannot be
 * read. The calls about this phone take no callbacks and send nothing while its stored device
 * lacks what the path needs.
 */
#include "data/devices.h"

#include "data/data_manager.h"
#include "data/reply.h"

namespace vosa::data {

void Devices::addDevice(const Person& owner, Got<Ref<Device>> done, Failed failed) {
    manager_.gateway.send(
        {.method = "POST",
         .path = "/api/devices",
         .body = body({{"type", owner.type.value_or("mobile")}, {"identifier", owner.phone}, {"name", owner.name}}),
         .failed = failed},
        [this, done, failed](const Reply& reply) {
            // Success means that a device could be read from the reply, not merely that a reply
            // came.
            if (const auto device = reply.record<Device>()) {
                done(device);
                return;
            }
            // The caller hears of the failure first. The general notice follows only when the
            // reply was not refused, which means that it arrived but held no device.
            failed(Failure::refusal);
            if (!reply.isRefused())
                manager_.gateway.showInternetError();
        });
}

void Devices::getMyDevices(Got<List<Device>> done, Failed failed) {
    // The replay captures copies of both callbacks, so the call can be made again after this
    // method has returned.
    manager_.gateway.send(
        {.path = "/api/devices", .failed = failed, .replay = [=, this] { getMyDevices(done, failed); }},
        [done, failed](const Reply& reply) {
            if (const auto devices = reply.as<List<Device>>())
                done(*devices);
            else
                failed(Failure::refusal);
        });
}

void Devices::changeDeviceName(const Maybe<Id>& deviceId, const Maybe<std::string>& name, Got<Ref<Device>> done) {
    // Without an id or a name nothing is sent, and `done` does not run.
    if (!deviceId || !name)
        return;
    const std::string path = "/api/devices/" + segment(deviceId);
    manager_.gateway.send({.method = "PUT", .path = path, .body = body({{"name", name}}), .subject = path},
                          [done](const Reply& reply) {
                              if (const auto device = reply.record<Device>())
                                  done(device);
                          });
}

void Devices::deleteDevice(const Maybe<Id>& deviceId, Done done, Failed failed) {
    if (!deviceId)
        return;
    manager_.gateway.send({.method = "DELETE",
                           .path = "/api/devices/" + segment(deviceId),
                           .failed = failed,
                           .notice = Call::Notice::withheld},
                          [done, failed](const Reply& reply) {
                              // The body is not read here: any reply that is not refused counts as
                              // deleted.
                              if (reply.isRefused())
                                  failed(Failure::refusal);
                              else
                                  done();
                          });
}

void Devices::sendDetails() {
    const auto own = manager_.people.getMe();
    // The path needs the gateway's id for this phone, so nothing is sent before the phone has one.
    if (!own || !own->device || !own->device->id)
        return;
    const std::string& model = host::services().properties.device_model;
    manager_.gateway.send({.method = "POST",
                           .path = fmt::format("/api/devices/{}/details", segment(own->device->id)),
                           .body = body({{"deviceModel", model.empty() ? "iPhone" : model},
                                         {"deviceOSType", std::string(host::isIos() ? "ios" : "android")}})});
}

void Devices::updatePresence() {
    const auto own = manager_.people.getMe();
    // Passing null when there is no record of my own lets publicSegments() decide alone whether
    // there is anything to send.
    if (const auto device = publicSegments(own ? own->device : nullptr))
        manager_.gateway.send({.method = "POST", .path = fmt::format("/api/public/devices/{}/presence", *device)});
}

Maybe<std::string> publicSegments(const Ref<Device>& device) {
    if (!device || !device->id || !device->hash)
        return std::nullopt;
    // The hash is wrapped in an Id because segment() takes one. The two parts are prepared
    // separately, so the slash between them is the only one added here.
    return fmt::format("{}/{}", segment(device->id), segment(Id(*device->hash)));
}

} // namespace vosa::data
