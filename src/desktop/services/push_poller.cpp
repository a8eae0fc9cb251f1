#include "desktop/services/push_poller.h"

#include "base/strings.h"
#include "desktop/services/fetch.h"
#include "host/file_handle.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <random>

namespace vosa::desktop {
namespace {

constexpr Milliseconds kPollTimeout = 70s;
constexpr std::size_t kIdLength = 32;

void restUntil(std::chrono::steady_clock::time_point time, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_until(lock, stop, time, [] { return false; });
}

} // namespace

PushPoller::PushPoller(Settings settings, host::EventQueue& events)
    : settings_(std::move(settings)), events_(events), opened_(!settings_.openedBy.empty()) {
    if (!settings_.address.empty())
        poller_ = std::jthread([this](const std::stop_token& stop) { poll(stop); });
}

std::vector<std::string> PushPoller::getPushData() {
    const std::lock_guard lock(mutex_);
    return std::exchange(pending_, {});
}

std::optional<std::string> PushPoller::getDeviceToken() {
    return settings_.openedBy.empty() ? std::nullopt : std::optional(std::exchange(settings_.openedBy, {}));
}

void PushPoller::poll(const std::stop_token& stop) {
    const HttpRequest request{.url = settings_.address + "/" + percentEncode(settings_.installationId),
                              .timeout = kPollTimeout};
    while (!stop.stop_requested()) {
        const auto asked = std::chrono::steady_clock::now();
        const auto reply = fetch(request, settings_.caBundle, stop);
        // This also holds back from a server that answers at once with nothing.
        if (!reply || reply->status != 200 || !accept(reply->body))
            restUntil(asked + settings_.retryDelay, stop);
    }
}

bool PushPoller::accept(const std::string& payloads) {
    const auto list = nlohmann::ordered_json::parse(payloads, nullptr, false);
    if (!list.is_array() || list.empty())
        return false;
    const std::lock_guard lock(mutex_);
    for (const auto& payload : list) {
        pending_.push_back(payload.dump());
        onPushNotification.post(events_);
    }
    return true;
}

std::string lastingId(const std::filesystem::path& file) {
    std::string id = host::readFile(file).value_or("");
    if (id.size() == kIdLength)
        return id;
    std::random_device random;
    id = fmt::format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random());
    host::replaceFile(file, id);
    return id;
}

} // namespace vosa::desktop
