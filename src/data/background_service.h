#pragma once

#include "data/records/person.h"
#include "data/topic.h"
#include "host/bgservice.h"

namespace vosa::data {

// Starts the host's background service and keeps it configured. It gets nothing while nobody is signed on.
class BackgroundService : public Topic {
public:
    enum class Restart { plain, forced };
    using Work = Callback<void(host::BGService&)>;

    using Topic::Topic;

    // `handedOver` runs after each time that the service has been given its properties.
    void addBgService(Restart restart = Restart::plain, Done handedOver = {});
    void stop();
    void forgetAccount();

    // Now, or else when the service has connected; work that had to wait runs newest first.
    void whenConnected(Work work);

    // The same, for work that a service takes before it has connected.
    void whenMade(Work work);

    // Null until the first start.
    host::BGService* bgservice() const { return bgservice_.get(); }
    bool bgServiceAdded() const { return bgServiceAdded_; }

    // Fetches the figures that the next start hands over.
    void getPublicSettings(Done done = {});

private:
    void connected(const Done& handedOver);
    void handOver(const Ref<Device>& device, const Done& handedOver);
    host::ServiceProperties propertiesFor(const Device& device, const std::string& segments) const;

    std::shared_ptr<host::BGService> bgservice_;
    bool isConnected_ = false;
    bool bgServiceAdded_ = false;
    std::vector<Work> bgservicequeue_;
};

} // namespace vosa::data
