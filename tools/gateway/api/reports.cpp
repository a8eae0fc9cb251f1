// What phones report of themselves (position, battery, volume, presence), and the family's view of it.
#include "gateway/api/routes.h"

#include <cmath>

namespace vosa::gateway {
namespace {

constexpr double kLargestRadius = 1e7;

// These reports come in under /api/public/, where route() checks no session and sets no userId.
// The device and the hash in the path take the place of a signed-on user.
Json& reportingPhone(const Call& call) {
    return call.provenPhone(call.params.at("device"), call.params.at("hash"));
}

Json reportPosition(const Call& call) {
    Json& phone = reportingPhone(call);
    const Body body = call.body();
    Json position{{"source", "gps"}};
    position["latitude"] = body.number("latitude", -90, 90);
    position["longitude"] = body.number("longitude", -180, 180);
    position["locatingTime"] = body.time("locatingTime");
    if (body.has("confidenceRadius"))
        position["confidenceRadius"] = body.number("confidenceRadius", 0, kLargestRadius);
    // The finished record replaces the old one whole. An exception while reading the body
    // therefore leaves the previous position intact, and a report without a radius does not
    // inherit the last one. A "route" or "ageSeconds" of a made-up position goes as well.
    phone["position"] = position;
    return done();
}

Json reportMetrics(const Call& call) {
    Json& phone = reportingPhone(call);
    const Body body = call.body();
    Json levels = Json::object();
    // Either level may be missing, and the stored one then stays. Both are gathered before the
    // phone is touched, so an exception at the second does not leave the first one saved. They are
    // rounded to whole numbers: 54.5 is stored as 55.
    for (const char* key : {"batteryLevel", "volumeLevel"}) {
        if (body.has(key))
            levels[key] = std::lround(body.number(key, 0, 100));
    }
    phone.update(levels);
    return done();
}

Json reportPresence(const Call& call) {
    reportingPhone(call)["presentAt"] = toEpochMs(call.now);
    return done();
}

// The place at this time of somebody who goes round the points of `route` once in `lapSeconds`.
Json placeOnRoute(const Json& position, Timestamp now) {
    const auto points = position.at("route").get<std::vector<std::array<double, 2>>>();
    // Laps are counted from the epoch, so the place depends on the clock alone and nothing has to
    // be stored between calls.
    const double laps = static_cast<double>(toEpochMs(now)) / 1000 / position.at("lapSeconds").get<double>();
    double leg = 0;
    // The fraction of the lap, times the number of points, gives the leg and how far along it.
    // With 4 points, a lap of 400 seconds and the time at 1050 seconds, laps is 2.625, and 0.625 *
    // 4 = 2.5 means halfway from point 2 to point 3.
    const double part = std::modf(std::fmod(laps, 1) * static_cast<double>(points.size()), &leg);
    // An empty route throws here, before the next line would take a remainder by zero.
    const auto& from = points.at(static_cast<std::size_t>(leg));
    // The remainder leads the last leg back to the first point.
    const auto& to = points[(static_cast<std::size_t>(leg) + 1) % points.size()];
    return {{"latitude", std::lerp(from[0], to[0], part)}, {"longitude", std::lerp(from[1], to[1], part)}};
}

// A made-up position has an age in place of a time, so that it is as fresh, or as stale, on every day.
Json positionRecord(const Json& phone, Timestamp now) {
    const Json& position = phone.at("position");
    Json record = pick(position, {"latitude", "longitude", "confidenceRadius", "locatingTime", "source"});
    record["deviceId"] = phone.at("id");
    // emplace adds the time only if the position has none of its own, so a time that a phone
    // reported is kept. An age of 90 seconds gives a time 90 seconds before now.
    record.emplace("locatingTime", toEpochMs(now - position.value("ageSeconds", 0) * 1s));
    if (position.contains("route"))
        record.update(placeOnRoute(position, now));
    return record;
}

Json positions(const Call& call) {
    Json list = Json::array();
    for (const Json& device : call.family["devices"]) {
        if (device.contains("position") && levelOn(device, call.userId) >= Level::Control)
            list.push_back(positionRecord(device, call.now));
    }
    return list;
}

Json metrics(const Call& call) {
    Json list = Json::array();
    for (const Json& device : call.family["devices"]) {
        Json levels = pick(device, {"batteryLevel", "volumeLevel"});
        // The test for emptiness has to come before "deviceId" is added, or it would never be
        // true. A device that has reported neither level is left out.
        if (levels.empty() || levelOn(device, call.userId) < Level::Control)
            continue;
        levels["deviceId"] = device.at("id");
        list.push_back(levels);
    }
    return list;
}

} // namespace

Routes reportRoutes() {
    return {
        {"POST /api/public/positioning/devices/{device}/{hash}/positions", reportPosition},
        {"POST /api/public/devices/{device}/{hash}/metrics", reportMetrics},
        {"POST /api/public/devices/{device}/{hash}/presence", reportPresence},
        {"GET /api/positioning/positions", positions},
        {"GET /api/devices/metrics/values", metrics},
    };
}

} // namespace vosa::gateway
