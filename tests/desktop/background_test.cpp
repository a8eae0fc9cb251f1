#include "desktop/desktop_test.h"
#include "desktop/services/background_service.h"

#include <nlohmann/json.hpp>

namespace vosa::desktop {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr double kMetre = 1 / 111'320.0; // in degrees of latitude
const host::GeofenceEntry kHome[] = {{.id = "home/1", .latitude = 59, .longitude = 24, .radius = 400}};

struct Planner : testing::Test {
    Planner() { restart(); }

    void restart() {
        planner.emplace(ReportPlanner::Gauges{[this] { return fix; }, [this] { return battery; }, [] { return 30; }},
                        folder / "fences");
        planner->configure(properties);
    }

    void moveNorth(double metres, double accuracy = 20) { fix = {59 + metres * kMetre, 24, accuracy}; }

    // The addresses posted to in that time, a crossing's with its kind.
    std::vector<std::string> during(Milliseconds time, std::optional<int> status = 200) {
        std::vector<std::string> posted;
        for (const Timestamp end = now + time; now < end; now = std::min(planner->wakeTime(), end)) {
            while (const auto request = planner->next(now)) {
                const auto body = nlohmann::json::parse(*request->postJson, nullptr, false);
                posted.push_back(request->url + (body.is_object() ? body.value("transitionType", "") : ""));
                planner->settle(status, now);
            }
        }
        return posted;
    }

    test::TempFolder folder;
    Timestamp now = fromEpochMs(1'000'000);
    std::optional<host::Location> fix = host::Location{59, 24, 20};
    std::optional<int> battery = 80;
    host::ServiceProperties properties{.user_id = "phone",
                                       .metrics_url = "metrics",
                                       .location_url = "position",
                                       .geofence_url = "${geofenceId} ",
                                       .ping_url = "ping",
                                       .network_retry_count = 1};
    std::optional<ReportPlanner> planner;
};

TEST_F(Planner, ReportsAtItsIntervalsAndOnLargeChanges) {
    EXPECT_THAT(during(2min), ElementsAre("position", "metrics", "ping"));
    planner->configure(properties);
    EXPECT_THAT(during(1min), ElementsAre("position"));

    moveNorth(900);
    battery = 76;
    EXPECT_THAT(during(10s), IsEmpty());
    moveNorth(1100);
    battery = 75;
    EXPECT_THAT(during(10s), ElementsAre("position", "metrics"));

    fix.reset();
    EXPECT_THAT(during(17min), ElementsAre("metrics", "ping"));
}

TEST_F(Planner, ReportsEachRealCrossingOnceEvenAcrossARestart) {
    planner->fences.add(kHome, now);
    during(10s);
    for (const auto& [metres, accuracy] : {std::pair(410, 20), std::pair(390, 20), std::pair(900, 500)}) {
        moveNorth(metres, accuracy);
        EXPECT_THAT(during(10s), IsEmpty()) << metres;
    }
    moveNorth(430);
    planner->fences.add(kHome, now);
    EXPECT_THAT(during(10s), ElementsAre("home%2F1 exit"));

    moveNorth(0);
    restart();
    EXPECT_THAT(during(10s), ElementsAre("position", "home%2F1 entry", "metrics", "ping"));

    host::GeofenceEntry brief = kHome[0];
    brief.expiration = 0ms;
    planner->fences.add({&brief, 1}, now);
    moveNorth(900);
    EXPECT_THAT(during(10s), IsEmpty());
}

TEST_F(Planner, TriesAgainOnlyWhatMayYetWork) {
    EXPECT_THAT(during(50s, std::nullopt), ElementsAre("position", "position"));
    EXPECT_THAT(during(20s, 503), ElementsAre("metrics"));
    EXPECT_THAT(during(49s, 403), ElementsAre("metrics", "ping"));
}

TEST_F(Planner, MockLocationsTakeThePlaceOfRealOnes) {
    planner->fences.add(kHome, now);
    during(1s);
    const host::MockLocation walk[] = {{60, 24, 10, now, 1s}, {59, 24, 10, now, 100ms}};
    planner->playMockLocations(walk, now);
    EXPECT_THAT(during(1050ms), ElementsAre("position", "home%2F1 exit"));
    EXPECT_THAT(during(1min), ElementsAre("position", "home%2F1 entry"));
}

using Background = DesktopTest;

TEST_F(Background, TheGatewayTakesEveryReport) {
    auto state = gateway().state();
    const std::string hash = gateway::recordOf(state["devices"], "phone-mari")["hash"];
    const std::string fence = state["geofences"][0]["id"];
    const std::string base = gateway().baseUrl() + "/api/public";
    const auto ofDevice = [&](const char* area, const char* report) {
        return fmt::format("{}{}/devices/phone-mari/{}/{}", base, area, hash, report);
    };

    BackgroundService service({.gauges = {[] { return std::nullopt; }, [] { return 41; }, [] { return 7; }},
                               .fenceFile = host.documents / "fences",
                               .caBundle = gateway().caFile()},
                              host.events, host.log);
    auto handle = service.newHandle();
    bool connected = false;
    handle->onConnected = [&] { connected = true; };
    handle->start();
    handle->bind();
    EXPECT_FALSE(connected);
    host.runEventsUntil([&] { return connected; });

    const host::GeofenceEntry watched{.id = fence, .latitude = 59, .longitude = 24, .radius = 400};
    handle->addGeofences({&watched, 1});
    handle->setMockLocations(std::vector<double>{60, 24, 0, 59, 24, 0, 59.001, 24, 0});
    handle->setProperties({.user_id = "phone-mari",
                           .device_hash = hash,
                           .metrics_url = ofDevice("", "metrics"),
                           .location_url = ofDevice("/positioning", "positions"),
                           .geofence_url = base + "/geofences/${geofenceId}/events",
                           .ping_url = ofDevice("", "presence"),
                           .ping_cookie = gateway().cookieFor("mari"),
                           .version_date = "20170417",
                           .logging = true});
    handle.reset();

    // Once the last has arrived, those before it have been answered.
    ASSERT_TRUE(gateway().traffic().awaitRequests("POST /api/public/positioning/devices/{id}/{hash}/positions", 3));
    for (const char* report : {"positions", "metrics", "presence", "events"})
        EXPECT_TRUE(host.log.contains(fmt::format("{}: 200", report))) << report;
    EXPECT_FALSE(host.log.contains(hash));
}

} // namespace
} // namespace vosa::desktop
