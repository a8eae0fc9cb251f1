#pragma once

#include "host/async_callback.h"

#include <optional>
#include <string>
#include <vector>

namespace vosa::host {

// The phone's push installation. A notification is one JSON text.
class PushNotificationsFunctions {
public:
    virtual ~PushNotificationsFunctions() = default;

    // The pending notifications, oldest first. Each is given once.
    virtual std::vector<std::string> getPushData() = 0;

    // The notification whose tap opened the app, given once.
    virtual std::optional<std::string> getDeviceToken() = 0;

    // Whether a notification opened the app: the iOS form asks this in its place.
    virtual bool pushHasBeenOpened() = 0;

    virtual std::optional<std::string> getInstallationId() = 0;
    virtual void subscribeToChannel(const std::string& channel) = 0;

    // A notification has become pending.
    AsyncCallback<> onPushNotification{"onPushNotification"};
};

} // namespace vosa::host
