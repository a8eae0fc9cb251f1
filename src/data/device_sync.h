#pragma once

#include "data/net/https_request.h"
#include "data/records/home.h"
#include "data/records/person.h"
#include "data/topic.h"

namespace vosa::data {

// Makes the members and the homes agree with the gateway's list of devices.
class DeviceSync : public Topic {
public:
    using Topic::Topic;

    // `done` runs whatever comes of it, except during a logout, when nothing is sent. With `leftToResult`, the reply
    // and the requests that follow it ask for a frame only when the members or the homes have changed.
    void getDevices(Done done = {}, HttpsRequest::Frames frames = HttpsRequest::Frames::whenFinished);

    // The same, after fetching my own record if it is not stored. `failed` is for that fetch.
    void fullsync(Done done, Failed failed = {});

private:
    // Each pass takes the entries that it has dealt with out of the list, and gives the records that none was for.
    void apply(List<Device> entries, const Ref<Person>& own);
    List<Person> passMembers(List<Device>& entries, const Ref<Person>& own);
    List<Home> passHomes(List<Device>& entries);
    void passBoxes(const List<Device>& entries);

    bool isMine(const Device& entry, const Person& own) const;
    void takeOwnDevice(const Ref<Person>& own, const Device& entry);
    void takeMemberDevice(const Ref<Person>& member, const Device& entry);
    void addNewcomers(const List<Device>& entries, const Person& own);
    void forgetFamily(const Ref<Person>& own);
    void followUp(HttpsRequest::Frames frames);
};

} // namespace vosa::data
