#pragma once

#include "base/time.h"
#include "host/push_notifications.h"

#include <filesystem>
#include <mutex>
#include <thread>

namespace vosa::desktop {

// Receives pushes by long poll on a thread of its own, which wakes the app only when one has come.
class PushPoller final : public host::PushNotificationsFunctions {
public:
    struct Settings {
        std::string address; // empty: nothing is polled
        std::string installationId;
        std::filesystem::path caBundle;
        std::string openedBy;
        Milliseconds retryDelay = 5s;
    };

    PushPoller(Settings settings, host::EventQueue& events);

    std::vector<std::string> getPushData() override;
    std::optional<std::string> getDeviceToken() override;
    bool pushHasBeenOpened() override { return std::exchange(opened_, false); }
    std::optional<std::string> getInstallationId() override { return settings_.installationId; }

    // The server sends an installation all that is meant for it, so there is nothing to ask for.
    void subscribeToChannel(const std::string&) override {}

private:
    void poll(const std::stop_token& stop);
    bool accept(const std::string& payloads);

    Settings settings_;
    host::EventQueue& events_;
    bool opened_;
    std::mutex mutex_;
    std::vector<std::string> pending_;
    std::jthread poller_;
};

// The random id that the file holds, which is made at the first call.
std::string lastingId(const std::filesystem::path& file);

} // namespace vosa::desktop
