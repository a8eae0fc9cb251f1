/*
 * Runs a worker thread that asks the planner for the next request, posts it and reports the
 * outcome back. The app's handles change the shared state only through change, which takes the
 * lock and wakes the worker. The worker posts nothing until the service is both started and
 * configured, in either order. Connection callbacks go through the event queue instead.
 */
#include "desktop/services/background_service.h"

namespace vosa::desktop {
namespace {

Timestamp now() {
    return std::chrono::floor<Milliseconds>(std::chrono::system_clock::now());
}

} // namespace

class BackgroundService::Handle final : public host::BGService {
public:
    explicit Handle(BackgroundService& service) : service_(service) {}

    void start() override {
        service_.change([&] { service_.running_ = true; });
    }

    // The next to start it may be another user, for whom the old addresses must not be used.
    void stop() override {
        // After this, start alone is not enough: the worker waits until setProperties has been
        // called again.
        service_.change([&] { service_.running_ = service_.configured_ = false; });
    }

    void bind() override {
        bound_ = true;
        onConnected.post(service_.events_);
    }

    void unbind() override {
        // Only an unbind that follows a bind is announced; a second one in a row posts nothing.
        if (std::exchange(bound_, false))
            onDisconnected.post(service_.events_);
    }

    bool setProperties(const host::ServiceProperties& properties) override {
        service_.change([&] {
            service_.planner_.configure(properties);
            service_.configured_ = true;
            service_.logging_ = properties.logging;
        });
        return true;
    }

    void removeGeofence(const std::string& id) override {
        service_.change([&] { service_.planner_.fences.remove(id); });
    }

    void removeGeofences() override {
        service_.change([&] { service_.planner_.fences.clear(); });
    }

    void checkForLocationService(const host::LocationServiceTexts& texts) override {
        if (!service_.settings_.gauges.fix())
            service_.locationMissing(texts);
    }

private:
    void watchGeofences(std::span<const host::GeofenceEntry> geofences) override {
        service_.change([&] { service_.planner_.fences.add(geofences, now()); });
    }

    void playMockLocations(std::span<const host::MockLocation> locations) override {
        service_.change([&] { service_.planner_.playMockLocations(locations, now()); });
    }

    BackgroundService& service_;
    bool bound_ = false;
};

// The worker is the last member, so it starts once all that it uses is built, and on destruction
// it is stopped and joined before any of that goes.
BackgroundService::BackgroundService(Settings settings, host::EventQueue& events, host::LoBridgeFunctions& log)
    : settings_(std::move(settings)), events_(events), log_(log), planner_(settings_.gauges, settings_.fenceFile),
      worker_([this](const std::stop_token& stop) { work(stop); }) {}

std::unique_ptr<host::BGService> BackgroundService::newHandle() {
    return std::make_unique<Handle>(*this);
}

// The edit runs under the lock, so it must be short and must not call change itself, which would
// lock the same mutex twice.
void BackgroundService::change(const std::function<void()>& edit) {
    const std::lock_guard lock(mutex_);
    edit();
    changed_ = true;
    wake_.notify_one();
}

void BackgroundService::work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    // A stop ends the wait too, but the result is then still that of the condition. A running
    // service would go on without the second test.
    while (wake_.wait(lock, stop, [this] { return running_ && configured_; }) && !stop.stop_requested()) {
        const auto request = planner_.next(now());
        if (!request) {
            // Sleeps until the planner's next time, a change or a stop. Taking the flag resets it,
            // so one change cuts short one sleep. A change made during a fetch leaves the flag
            // set, and the next sleep ends at once for a new plan.
            wake_.wait_for(lock, stop, planner_.wakeTime() - now(), [this] { return std::exchange(changed_, false); });
            continue;
        }

        // The lock is let go for the length of the request, so that the app's calls don't wait for
        // the network. The planner may have been changed by the time it is taken again.
        lock.unlock();
        const auto reply = fetch(*request, settings_.caBundle, stop);
        lock.lock();
        // No status means that no reply came at all, which the planner is told apart from a
        // refusal by the server.
        planner_.settle(reply ? std::optional(reply->status) : std::nullopt, now());

        // Only the address's last word: the rest holds the device's hash.
        if (logging_ && !stop.stop_requested()) {
            log_.loLog(host::LogLevel::info,
                       fmt::format("Background service: {}: {}", request->url.substr(request->url.rfind('/') + 1),
                                   reply ? std::to_string(reply->status) : reply.error()));
        }
    }
}

} // namespace vosa::desktop
