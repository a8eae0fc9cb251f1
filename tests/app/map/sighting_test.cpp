/*
 * Checks which sightings on the map count as doubtful and what JSON their info window carries.
 */
#include "app/views/map/sighting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vosa::app {
namespace {

TEST(MapSighting, IsDoubtfulOnlyBeyondTheLimits) {
    const Timestamp now = fromEpochMs(1'715'767'200'000);
    // Both limits are inclusive: 100 and exactly 30 minutes still pass, while half a unit or one
    // millisecond more does not. A position from the network is doubtful even at 20.
    const std::pair<Sighting, bool> cases[] = {
        {{}, false},
        {{.accuracy = 100, .time = now - 30min}, false},
        {{.accuracy = 100.5}, true},
        {{.time = now - 30min - 1ms}, true},
        {{.accuracy = 20, .fromNetwork = true}, true},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.first.isDoubtful(now), row.second) << "row " << &row - cases;
}

TEST(MapSighting, TellsTheCalendarDateAndWholeMetresWhereItHasThem) {
    const Translations::Map::Warning texts{"a", "b", "c", "d"};
    const auto info = [&](const Sighting& sighting) { return data::Json::parse(sighting.infoWindow(texts)); };
    data::Json expected{{"heading1", "a"}, {"heading2", "b"}, {"subheading1", "c"}, {"subheading2", "d"}};
    EXPECT_EQ(info({.time = fromEpochMs(0)}), expected);

    // Accuracy is rounded up, 150.2 to 151, and building the time from local fields keeps the
    // label independent of the time zone.
    expected["mainlabel1"] = "30.12.24 18:05";
    expected["mainlabel2"] = "151m";
    EXPECT_EQ(info({.accuracy = 150.2, .time = fromLocalTime({2024, 12, 30, 18, 5})}), expected);
}

} // namespace
} // namespace vosa::app
