#include "desktop/services/report_planner.h"

#include "base/strings.h"
#include "desktop/map/mercator.h"

#include <nlohmann/json.hpp>

namespace vosa::desktop {
namespace {

using nlohmann::json;

constexpr double kRetryCount = 5;
constexpr double kRetryDelay = 30'000;
constexpr std::size_t kLongestOutbox = 200;

// The gateway sets these, and no value of its may make the service spin.
Milliseconds interval(double milliseconds) {
    return Milliseconds(static_cast<std::int64_t>(std::clamp(milliseconds, 100.0, 1e12)));
}

// A clock that has been set back does not hold anything up.
bool isDue(std::optional<Timestamp> last, double every, Timestamp now) {
    return !last || now - *last >= interval(every) || now < *last;
}

std::string textOf(const json& body) {
    return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

void ReportPlanner::configure(const host::ServiceProperties& properties) {
    if (properties.user_id != properties_.user_id || properties.device_hash != properties_.device_hash)
        schedule_ = {};
    properties_ = properties;
}

void ReportPlanner::playMockLocations(std::span<const host::MockLocation> locations, Timestamp now) {
    comingMocks_.clear();
    for (const host::MockLocation& mock : locations) {
        now += std::chrono::round<Milliseconds>(mock.delay);
        comingMocks_.emplace_back(now, host::Location{mock.latitude, mock.longitude, mock.accuracy, mock.timestamp});
    }
}

std::optional<HttpRequest> ReportPlanner::next(Timestamp now) {
    for (; !comingMocks_.empty() && comingMocks_.front().first <= now; comingMocks_.pop_front()) {
        mock_ = comingMocks_.front().second;
        schedule_.positioned.reset();
        measure(now);
    }
    if (isDue(schedule_.measured, properties_.location_fastest_interval, now))
        measure(now);

    std::erase_if(schedule_.outbox, [&](const Report& report) { return report.expires && *report.expires < now; });
    if (schedule_.outbox.empty() || now < schedule_.heldUntil)
        return std::nullopt;
    schedule_.sending = std::move(schedule_.outbox.front());
    schedule_.outbox.pop_front();
    return schedule_.sending->request;
}

void ReportPlanner::settle(std::optional<int> status, Timestamp now) {
    auto sent = std::exchange(schedule_.sending, std::nullopt);
    // What the gateway has refused, it would refuse again.
    if (!sent || (status && *status < 500))
        return;
    schedule_.heldUntil = now + interval(properties_.network_retry_delay.value_or(kRetryDelay));
    if (++sent->failures <= properties_.network_retry_count.value_or(kRetryCount))
        schedule_.outbox.push_front(std::move(*sent));
}

Timestamp ReportPlanner::wakeTime() const {
    Timestamp wake = schedule_.measured.value_or(Timestamp()) + interval(properties_.location_fastest_interval);
    if (!schedule_.outbox.empty())
        wake = std::min(wake, schedule_.heldUntil);
    if (!comingMocks_.empty())
        wake = std::min(wake, comingMocks_.front().first);
    return wake;
}

void ReportPlanner::measure(Timestamp now) {
    schedule_.measured = now;
    if (const auto fix = mock_ ? mock_ : gauges_.fix()) {
        planPosition(*fix, now);
        if (fix->accuracy <= properties_.max_accepted_accuracy)
            planCrossings(*fix, now);
    }
    planMetrics(now);
    if (isDue(schedule_.pinged, properties_.ping_timer_interval, now)) {
        schedule_.pinged = now;
        enqueue(properties_.ping_url, "").request.headers.push_back("Cookie: " + properties_.ping_cookie);
    }
}

void ReportPlanner::planPosition(const host::Location& fix, Timestamp now) {
    const host::Location& last = schedule_.position;
    const double moved = metresBetween({last.latitude, last.longitude}, {fix.latitude, fix.longitude});
    if (!isDue(schedule_.positioned, properties_.location_update_interval, now) &&
        moved <= properties_.location_significant_distance)
        return;
    schedule_.positioned = now;
    schedule_.position = fix;
    enqueue(properties_.location_url, textOf({{"deviceId", properties_.user_id},
                                              {"latitude", fix.latitude},
                                              {"longitude", fix.longitude},
                                              {"confidenceRadius", fix.accuracy},
                                              {"locatingTime", toEpochMs(fix.time)}}));
}

void ReportPlanner::planCrossings(const host::Location& fix, Timestamp now) {
    for (const auto& [id, entry] : fences.follow(fix, properties_.max_accepted_drift_distance, now)) {
        Report& report = enqueue(replaceAll(properties_.geofence_url, "${geofenceId}", percentEncode(id)),
                                 textOf({{"deviceId", properties_.user_id},
                                         {"hash", properties_.device_hash},
                                         {"transitionType", entry ? "entry" : "exit"},
                                         {"transitionTime", toEpochMs(now)}}));
        if (const auto lifetime = properties_.max_accepted_failed_exit_lifetime; lifetime && !entry)
            report.expires = now + interval(*lifetime);
    }
}

void ReportPlanner::planMetrics(Timestamp now) {
    const auto battery = gauges_.battery();
    const int change = battery && schedule_.battery ? std::abs(*battery - *schedule_.battery) : 0;
    if (!isDue(schedule_.metered, properties_.poll_timer_interval, now) &&
        change < std::max(properties_.battery_level_threshold, 1.0))
        return;
    schedule_.metered = now;
    schedule_.battery = battery;

    json body = json::object();
    if (battery)
        body["batteryLevel"] = *battery;
    if (const auto volume = gauges_.volume())
        body["volumeLevel"] = *volume;
    if (!body.empty())
        enqueue(properties_.metrics_url, textOf(body));
}

ReportPlanner::Report& ReportPlanner::enqueue(const std::string& url, std::string body) {
    if (schedule_.outbox.size() == kLongestOutbox)
        schedule_.outbox.pop_front();
    return schedule_.outbox.emplace_back(HttpRequest{
        .url = url, .postJson = std::move(body), .headers = {"X-Client-Version: " + properties_.version_date}});
}

} // namespace vosa::desktop
