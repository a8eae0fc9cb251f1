#pragma once

#include "data/net/https_request.h"
#include "data/records/person.h"
#include "data/topic.h"

namespace vosa::data {

enum class Access { blocked, allowed };

// A member's internet: how much is used, whether it is blocked, and the phone's battery and volume.
class Usage : public Topic {
public:
    using Topic::Topic;

    // Into the member's `dataUsage`, if I may do more than see them. `done` runs after every reply.
    void getUserDataUsage(const Ref<Person>& person, Done done = {});

    // `done` runs after every reply, with whether the gateway did it.
    void disableMobileInternet(const Person& person, Access access, Got<bool> done = {});
    void disableAllInternet(const Person& person, Access access, Got<bool> done = {});

    void getFamilyMetrics(Done done = {}, HttpsRequest::Frames frames = HttpsRequest::Frames::whenFinished);

private:
    void setAccess(const Ref<Person>& person, const std::string& path, Access access, Got<bool> done);
};

} // namespace vosa::data
