/*
 * Brings a gateway record and the phone's own fix into one form, judges whether it deserves a
 * warning, and writes the text for that warning's window.
 */
#include "app/views/map/sighting.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vosa::app {
namespace {

constexpr double kWorstTrustedAccuracy = 100;
constexpr auto kOldestTrusted = 30min;

// Half a position counts as none, but a latitude of 0 passes.
Maybe<host::LatLng> placeOf(const data::Position& position) {
    if (!position.latitude || !position.longitude)
        return std::nullopt;
    return host::LatLng{*position.latitude, *position.longitude};
}

} // namespace

Sighting Sighting::ofLocation(const Ref<data::Position>& location) {
    if (!location)
        return {};
    return {placeOf(*location), location->confidenceRadius, location->locatingTime, location->source == "network"};
}

Sighting Sighting::ofFix(const data::Position& myloc) {
    return {placeOf(myloc), myloc.radius, myloc.timestamp};
}

bool Sighting::isDoubtful(Timestamp now) const {
    // An empty accuracy compares as less than the limit, so a missing accuracy or time raises no
    // doubt. Exactly 100 is still accepted.
    return accuracy > kWorstTrustedAccuracy || (time && *time < now - kOldestTrusted) || fromNetwork;
}

std::string Sighting::infoWindow(const Translations::Map::Warning& texts) const {
    data::Json info{{"heading1", texts.heading1},
                    {"heading2", texts.heading2},
                    {"subheading1", texts.subheading1},
                    {"subheading2", texts.subheading2}};
    // A time of 0 counts as unset and gets no label.
    if (time && toEpochMs(*time) != 0)
        info["mainlabel1"] = formatLocalTime(*time, "%d.%m.%y %H:%M");
    // Rounded up: 12.3 gives "13m".
    if (accuracy)
        info["mainlabel2"] = fmt::format("{:.0f}m", std::ceil(*accuracy));
    return data::jsonText(info);
}

} // namespace vosa::app
