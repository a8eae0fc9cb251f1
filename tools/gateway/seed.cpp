#include "gateway/seed.h"

#include "gateway/family.h"
#include "gateway/net/certificates.h"

#include <cstdio>

namespace vosa::gateway {
namespace {

constexpr const char* kEmptyState = R"({
    "accounts": [], "products": [], "devices": [], "lanHosts": [], "channels": [],
    "shopping": [], "reminders": [], "notices": [], "geofences": [], "geofenceEvents": [], "geofenceSettings": [],
    "permissionRequests": [], "sessions": {}, "signOns": {}, "installations": {}, "pushes": {}, "lastId": 1000,
    "signOnNote": {}, "publicSettings": {"positioning": {}, "metrics": {}}, "phonePosition": [59.4, 24.7, 15],
    "starterUsage": {"usageType": "NODATA", "blocked": false}
})";

Milliseconds unitOf(char letter) {
    switch (letter) {
    case 's': return 1s;
    case 'm': return 1min;
    case 'h': return 1h;
    case 'd': return 24h;
    default: throw std::runtime_error(std::string("Unknown unit of time: ") + letter);
    }
}

Timestamp resolve(const std::string& relative, Timestamp now) {
    int count = 0;
    char unit = 0;
    int hour = 0;
    int minute = 0;
    const int fields = std::sscanf(relative.c_str(), "now%6d%c@%2d:%2d", &count, &unit, &hour, &minute);
    if (fields != 2 && fields != 4)
        throw std::runtime_error("Malformed time: " + relative);
    const Timestamp time = now + count * unitOf(unit);
    if (fields == 2)
        return time;
    const LocalTime day = toLocalTime(time);
    return fromLocalTime({.year = day.year, .month = day.month, .day = day.day, .hour = hour, .minute = minute});
}

void resolveTimes(Json& value, Timestamp now) {
    if (value.is_structured()) {
        for (Json& member : value)
            resolveTimes(member, now);
    } else if (const auto* text = value.get_ptr<const std::string*>()) {
        if (text->starts_with("now+") || text->starts_with("now-"))
            value = toEpochMs(resolve(*text, now));
    }
}

} // namespace

Json seedState(std::string_view familyFile, Timestamp now) {
    Json state = Json::parse(kEmptyState);
    state.update(Json::parse(familyFile));
    resolveTimes(state, now);
    for (Json& device : state["devices"]) {
        if (device.contains("userId"))
            device.emplace("hash", makeSecret());
    }
    return state;
}

} // namespace vosa::gateway
