#pragma once

#include "desktop/services/fetch.h"
#include "desktop/services/geofence_watch.h"

#include <deque>
#include <functional>

namespace vosa::desktop {

// Decides what the background service posts, and when. It has no clock, thread or network of its own.
class ReportPlanner {
public:
    struct Gauges {
        std::function<std::optional<host::Location>()> fix;
        std::function<std::optional<int>()> battery;
        std::function<std::optional<int>()> volume;
    };

    ReportPlanner(Gauges gauges, std::filesystem::path fenceFile)
        : fences(std::move(fenceFile)), gauges_(std::move(gauges)) {}

    // For the same device the schedule goes on, however often this is called.
    void configure(const host::ServiceProperties& properties);

    // Each comes its delay after the one before, and the last one stays.
    void playMockLocations(std::span<const host::MockLocation> locations, Timestamp now);

    // The request to send now, if there is one. `settle` must be told how it went before the next is asked for.
    std::optional<HttpRequest> next(Timestamp now);
    void settle(std::optional<int> status, Timestamp now);

    // When `next` may have something again.
    Timestamp wakeTime() const;

    GeofenceWatch fences;

private:
    struct Report {
        HttpRequest request;
        std::optional<Timestamp> expires;
        int failures = 0;
    };

    void measure(Timestamp now);
    void planPosition(const host::Location& fix, Timestamp now);
    void planCrossings(const host::Location& fix, Timestamp now);
    void planMetrics(Timestamp now);
    Report& enqueue(const std::string& url, std::string body);

    Gauges gauges_;
    host::ServiceProperties properties_;

    struct Schedule {
        std::optional<Timestamp> measured, positioned, metered, pinged;
        host::Location position;
        std::optional<int> battery;
        std::deque<Report> outbox;
        std::optional<Report> sending;
        Timestamp heldUntil;
    } schedule_;

    std::deque<std::pair<Timestamp, host::Location>> comingMocks_;
    std::optional<host::Location> mock_;
};

} // namespace vosa::desktop
