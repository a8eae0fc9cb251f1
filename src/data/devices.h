#pragma once

#include "data/records/person.h"
#include "data/topic.h"

namespace vosa::data {

// The gateway's devices, one call each. Nothing here touches a store.
class Devices : public Topic {
public:
    using Topic::Topic;

    // Registers a person's phone.
    void addDevice(const Person& owner, Got<Ref<Device>> done, Failed failed = {});

    void getMyDevices(Got<List<Device>> done, Failed failed = {});
    void changeDeviceName(const Maybe<Id>& deviceId, const Maybe<std::string>& name, Got<Ref<Device>> done = {});

    // A failure shows no notice.
    void deleteDevice(const Maybe<Id>& deviceId, Done done = {}, Failed failed = {});

    // Tells the gateway this phone's model and system.
    void sendDetails();

    // Tells it that this phone is in use.
    void updatePresence();
};

// "{id}/{hash}", by which the public addresses know a device. A secret; nothing if the device lacks either.
Maybe<std::string> publicSegments(const Ref<Device>& device);

} // namespace vosa::data
