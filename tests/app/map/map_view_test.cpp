#include "app/dialogs.h"
#include "app/main_screen/magazine.h"
#include "app/map/map_driver.h"
#include "app/views/map/pin_pictures.h"

namespace vosa::test {
namespace {

using nlohmann::json;
using testing::Contains, testing::IsEmpty;

constexpr const char* kPositions = "GET /api/positioning/positions";

class MapView : public MapInBothForms {
protected:
    void report(std::string_view device, json position) {
        position["deviceId"] = device;
        driver.releaseRoute(kPositions);
        driver.answer(kPositions, 200, json::array({position}).dump());
        driver.poll();
    }

    json warningOf(const std::string& id) const {
        const FakeMaps::Marker& marker = driver.map().markers.at(id);
        if (marker.options.title != "Custominfo")
            return nullptr;
        return json::parse(isIos() ? marker.customData : marker.options.snippet);
    }

    const host::CircleOptions* circleAt(host::LatLng centre) const {
        for (const auto& [id, circle] : driver.map().circles) {
            if (circle.centre == centre)
                return &circle;
        }
        return nullptr;
    }
};

INSTANTIATE_TEST_SUITE_P(Map, MapView, kBothForms, formName);

TEST_P(MapView, ShowsTheFamilyWithCirclesAndWarningsAndFiltersByFace) {
    driver.host.fix = {59.41, 24.71, 20};
    driver.openMapOf("Home");
    driver.snapshot(isIos() ? "map_home_ios" : "map_home");
    FakeMaps& map = driver.map();

    EXPECT_TRUE(map.shown);
    EXPECT_EQ(map.bounds, (Rect{0, 134, 480, 720}));
    EXPECT_EQ(driver.find("map face Peeter"), nullptr);
    EXPECT_EQ(map.markers.size(), 6 + 4); // Helmi has no position
    EXPECT_EQ(map.circles.size(), 4);
    EXPECT_EQ(map.fits.empty(), isIos());
    EXPECT_EQ(driver.host.log.count("Heap: nativeHeapAllocated"), isIos() ? 0 : 1);
    EXPECT_EQ(warningOf(driver.markerAt({59.41, 24.71})), nullptr);
    EXPECT_EQ(warningOf(driver.markerAt(MapDriver::kLiis))["mainlabel2"], "320m");
    EXPECT_EQ(warningOf(driver.markerAt(MapDriver::kKarl))["mainlabel2"], "25m");

    const auto* circle = circleAt(MapDriver::kLiis);
    ASSERT_NE(circle, nullptr);
    const std::string color = rgb2hex(*data::manager().people.getUser("phone-liis")->color);
    EXPECT_EQ(fmt::format("{} {:X} {:X}", circle->radius, circle->fillcolor, circle->strokecolor),
              fmt::format("320 40{0} 80{0}", color));

    driver.toggle("Liis");
    EXPECT_EQ(driver.markerAt(MapDriver::kLiis), "");
    EXPECT_EQ(circleAt(MapDriver::kLiis), nullptr);
    EXPECT_EQ(map.markers.size(), 5 + 3) << "the beach is hers alone";
    driver.toggle("Liis");
    EXPECT_EQ(map.markers.size(), 6 + 4);
}

TEST_P(MapView, MovesAPinUntilItsWarningChanges) {
    driver.openMapOf("Jaan");
    driver.toggle("Jaan"); // the last face stays on
    const auto now = [&] { return toEpochMs(driver.host.sys.timestamp()); };
    const auto at = [&](double latitude, double accuracy) {
        return json{{"latitude", latitude}, {"longitude", 24}, {"confidenceRadius", accuracy}, {"locatingTime", now()}};
    };

    report("phone-jaan", at(59.1, 10));
    const std::string first = driver.markerAt({59.1, 24});
    ASSERT_NE(first, "");
    report("phone-jaan", at(59.2, 10));
    EXPECT_EQ(driver.markerAt({59.2, 24}), first);
    EXPECT_NE(circleAt({59.2, 24}), nullptr);

    report("phone-jaan", at(59.3, 150));
    const std::string warned = driver.markerAt({59.3, 24});
    EXPECT_NE(warned, first);
    report("phone-jaan", at(59.4, 170));
    EXPECT_EQ(driver.markerAt({59.4, 24}) == warned, isIos());
    EXPECT_EQ(warningOf(driver.markerAt({59.4, 24}))["mainlabel2"], "170m");
    EXPECT_EQ(driver.map().markers.size(), 2 + 1);
    EXPECT_EQ(driver.map().circles.size(), 1);
}

TEST_P(MapView, FallsBackOnTheGatewaysPositionOfMeAndThenOnTheDefaultCentre) {
    driver.answer(kPositions, 200, "[]");
    driver.startSignedIn();
    driver.openCard("map");
    EXPECT_TRUE(driver.map().myLocationEnabled);
    EXPECT_EQ(driver.map().centre,
              (isIos() ? host::LatLng{59.3727892, 24.777127} : host::LatLng{59.4350041, 24.7531252}));
    EXPECT_THAT(driver.map().circles, IsEmpty());

    report("phone-mari", {{"latitude", 59.1}, {"longitude", 24}, {"confidenceRadius", 30}});
    driver.poll();
    EXPECT_NE(driver.markerAt({59.1, 24}), "");
    EXPECT_EQ(driver.map().markers.size(), 2 + 1);
}

TEST_P(MapView, ARefusedPollOfPositionsLeavesThePinsAndTheCameraAsTheyWere) {
    driver.startSignedIn();
    driver.openCard("Liis");
    driver.refuse(kPositions);
    driver.openTab("map");
    driver.pass(2s);
    const std::size_t fits = driver.map().fits.size();
    data::manager().people.getUser("phone-liis")->location->latitude = 59.1; // only a new filter would show it
    for (const auto& [status, body] : {std::pair(403, "{}"), std::pair(200, R"({"message": "no"})")}) {
        driver.releaseRoute(kPositions);
        driver.answer(kPositions, status, body);
        driver.poll();
        EXPECT_EQ(driver.markerAt({59.1, MapDriver::kLiis.longitude}), "") << status;
        EXPECT_EQ(driver.map().fits.size(), fits) << status;
    }

    report("phone-liis", {{"latitude", 59.2}, {"longitude", 24}});
    EXPECT_NE(driver.markerAt({59.2, 24}), "");
    if (isIos()) {
        EXPECT_EQ(driver.map().centre, (host::LatLng{59.2, 24})) << "the first move is still to be followed";
    }
}

TEST_P(MapView, IsGatedForAMemberWhomIMayOnlyRead) {
    driver.openMapOf("Peeter");
    driver.forgetRequests();
    driver.poll();
    EXPECT_FALSE(driver.map().shown);
    EXPECT_EQ(driver.count("GET /api/geofences"), 0);

    driver.tapButton(texts().newrequest);
    driver.tapButton(texts().newrequest);
    EXPECT_EQ(driver.count("POST /api/devices/phone-peeter/requestPermission"), 1);
    EXPECT_EQ(data::holds(driver.host.analytics.events, "Clicks|main.user.map|Ask for permission|0"), !isIos());
    driver.tapButton(texts().back);
    driver.pass(1s);
    EXPECT_EQ(driver.whereabouts(), "user");
}

TEST_P(MapView, StaysOutOfTheWayOfItsHint) {
    driver.startSignedIn({.hints = true});
    driver.pass(2s);
    driver.tap(Point{240, 600}); // the main screen's own hint
    driver.pass(1s);
    driver.openCard("map");
    EXPECT_FALSE(driver.map().shown);
    driver.tap(Point{240, 600});
    driver.pass(1500ms);
    EXPECT_TRUE(driver.map().shown);

    driver.tap(*static_cast<widgets::Hint&>(*driver.get("mapView").children().back()).hint_i);
    driver.pass(1s);
    EXPECT_FALSE(driver.map().shown);
    driver.snapshot("map_hint");
    driver.tap(Point{240, 600});
    driver.pass(1s);
    EXPECT_TRUE(driver.map().shown);
}

TEST_P(MapView, GivesWayToTheAppsDialogs) {
    driver.openMapOf("Home");
    driver.goOffline();
    driver.poll();
    driver.passUntil([&] { return !driver.map().shown; }, 15s);
    driver.pass(500ms);
    EXPECT_TRUE(app::Dialogs::instance().isUp());

    driver.goOnline();
    driver.tapButton(texts().newrequest);
    driver.passUntil([&] { return driver.map().shown; }, 2s);
    EXPECT_FALSE(app::Dialogs::instance().isUp());
}

TEST_P(MapView, ClosesWithPollsInFlight) {
    driver.openMapOf("Home");
    driver.holdRoute("");
    driver.poll();
    driver.back();
    driver.pass(2 * Driver::kFrame);
    EXPECT_FALSE(driver.host.maps && driver.map().shown);
    driver.pass(2500ms);
    EXPECT_FALSE(driver.host.maps);

    driver.releaseRoute("");
    driver.pass(100ms);
    driver.forgetRequests();
    driver.poll();
    EXPECT_EQ(driver.whereabouts(), "home");
    EXPECT_EQ(driver.count(kPositions), 0);
    EXPECT_TRUE(host::Runtime::instance().repaint.allowRender);
}

TEST_P(MapView, ClosesWhenTheAppGoesToTheBackground) {
    driver.startSignedIn();
    driver.openCard("map");
    driver.pause();
    driver.resume();
    driver.pass(3s);
    EXPECT_EQ(driver.whereabouts(), "");
    EXPECT_FALSE(driver.host.maps);
}

TEST(MapAndroid, ShowsAndPollsAgainWhenThePageSpringsBack) {
    MapDriver driver;
    driver.openMapOf("Home");
    EXPECT_THAT(driver.host.analytics.views, Contains("main.home.map"));

    driver.press({240, 30});
    for (double y = 40; y <= 130; y += 10)
        driver.move({240, y});
    driver.pass(300ms);
    EXPECT_FALSE(driver.map().shown);
    driver.forgetRequests();
    driver.release();
    driver.pass(1s);

    EXPECT_TRUE(driver.map().shown);
    driver.poll();
    EXPECT_EQ(driver.count(kPositions), 2);
    driver.toggle("Liis");
    EXPECT_EQ(driver.markerAt(MapDriver::kLiis), "");
}

// The desktop's map asks for frames itself whenever it has changed, so the scene over it rests once it has come to
// rest too, and the host's timer wakes it for each poll.
TEST(MapAndroid, DrawsNothingAtRestOverAMapThatAsksForItsOwnFrames) {
    MapDriver driver;
    driver.host.mapsChangeByThemselves = false;
    driver.openMapOf("Home");
    driver.settle(5s);
    EXPECT_TRUE(driver.map().shown);

    driver.forgetRequests();
    driver.passUntil([&] { return driver.count(kPositions) == 1; }, 11s);
    driver.settle(5s);
    const int drawn = driver.frameCount();
    driver.pass(5s);
    EXPECT_EQ(driver.frameCount(), drawn);
    EXPECT_TRUE(driver.map().shown);
}

// A desktop map at rest, with the frames drawn from then on counted, and the requests forgotten.
struct MapAtRest {
    MapAtRest() {
        driver.host.mapsChangeByThemselves = false;
        driver.openMapOf("Home");
        driver.settle(5s);
        driver.presented = [this] { drawn += driver.host.sys.frameDrawn; };
        driver.forgetRequests();
    }

    // Until the request has been made once, and all has come to rest again.
    void passUntilAsked(std::string_view route, Milliseconds within) {
        driver.passUntil([&] { return driver.count(route) == 1; }, within);
        driver.settle(5s);
    }

    MapDriver driver;
    int drawn = 0;
};

// Over that map a poll draws nothing of its own: neither the host's wake, nor its requests coming and going, nor
// replies that bring what is shown already (the fences, their history and the members' places, which only the host's
// map shows). Whatever a reply changes asks for its own frame.
TEST(MapAndroid, APollOverAMapAtRestDrawsNothing) {
    MapAtRest map;
    map.passUntilAsked(kPositions, 11s);
    EXPECT_EQ(map.driver.count("GET /api/geofences/events"), 1);
    EXPECT_EQ(map.drawn, 0);
    EXPECT_TRUE(map.driver.map().shown);
}

// So does the data manager's sync once a minute (the account, the devices, their metrics and the permissions), whose
// answers are the same as before. One that changes a member, as a battery running down, asks for a frame.
TEST(MapAndroid, TheSyncOverAMapAtRestDrawsNothingUnlessItChangesTheFamily) {
    MapAtRest map;
    constexpr std::string_view kLastOfTheSync = "GET /api/devices/permissions";
    map.passUntilAsked(kLastOfTheSync, 61s);
    EXPECT_EQ(map.driver.count("GET /api/user/"), 1);
    EXPECT_EQ(map.driver.count("GET /api/devices/metrics/values"), 1);
    EXPECT_EQ(map.drawn, 0);

    const auto before = data::RepaintIfRecordsChange::recordsOf(data::manager());
    const auto member = data::findFirst(data::manager().people.all(),
                                        [](const data::Person& p) { return p.batteryLevel && p.deviceId(); });
    ASSERT_TRUE(member);
    map.driver.answer(
        "GET /api/devices/metrics/values", 200,
        json::array({{{"deviceId", member->deviceId()->text()}, {"batteryLevel", *member->batteryLevel / 2}}}).dump());
    map.driver.forgetRequests();
    map.passUntilAsked(kLastOfTheSync, 61s);
    EXPECT_NE(data::RepaintIfRecordsChange::recordsOf(data::manager()), before);
    EXPECT_GT(map.drawn, 0);
}

// A desktop window that is made wider keeps the map over the app's screen, which now stands in its middle.
TEST(MapAndroid, FollowsTheLayoutOfAResizedWindow) {
    MapDriver driver;
    driver.openMapOf("Home");
    driver.host.sys.screen = {600, 854};
    driver.host.sys.onSizeChanged.fire(driver.host.sys.screen);
    driver.frame();
    EXPECT_EQ(driver.map().bounds, (Rect{60, 134, 480, 720}));
}

// The pins' pictures follow the app's scale: drawn again when it changes, and the same again at the same scale, even
// after a refresh in a window shrunk to a pixel.
TEST(MapAndroid, DrawsItsPinsAgainForTheScaleOfAResizedWindow) {
    MapDriver driver;
    driver.openMapOf("Home");
    const auto icons = [&] {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& [id, marker] : driver.map().markers)
            sizes.emplace_back(marker.icon->width(), marker.icon->height());
        std::ranges::sort(sizes);
        return sizes;
    };
    const auto resize = [&](PixelSize window) {
        driver.host.sys.screen = window;
        driver.host.sys.onSizeChanged.fire(window);
        driver.frame();
    };
    const auto phone = icons();
    ASSERT_EQ(phone.size(), 6 + 4);

    resize({1, 1});
    driver.poll();
    // Each is a pixel there, but keeps the size in layout units that it has on the phone, where a unit is a pixel.
    for (const auto& [id, marker] : driver.map().markers) {
        const Size size = marker.options.size;
        EXPECT_TRUE(std::ranges::any_of(phone,
                                        [&](const std::pair<int, int>& shown) {
                                            return std::abs(size.width - shown.first) < 1 &&
                                                   std::abs(size.height - shown.second) < 1;
                                        }))
            << size.width << "x" << size.height;
    }
    resize({960, 1708});
    const auto twice = icons();
    ASSERT_EQ(twice.size(), phone.size());
    for (std::size_t i = 0; i < phone.size(); ++i) {
        EXPECT_NEAR(twice[i].first, 2 * phone[i].first, 1);
        EXPECT_NEAR(twice[i].second, 2 * phone[i].second, 1);
    }
    resize({480, 854});
    EXPECT_EQ(icons(), phone);
}

TEST(MapAndroid, LeavesNoViewBehindWhenItIsClosedWhileOpening) {
    MapDriver driver;
    driver.startSignedIn();
    driver.openCard("map");
    driver.the<app::Magazine>().close();
    driver.pass(2 * Driver::kFrame);
    EXPECT_FALSE(driver.map().shown);
}

TEST(MapIos, RestsUnderTheMapAndCentresOnAMembersFirstMoveOnly) {
    MapDriver driver(host::OsName::ios);
    driver.startSignedIn();
    driver.openCard("Liis");
    data::manager().people.getUser("phone-liis")->location->latitude = 59.1;
    driver.holdRoute(kPositions);
    driver.openTab("map");
    driver.pass(2s);
    EXPECT_EQ(driver.host.background.locationChecks.size(), 1);
    EXPECT_EQ(driver.map().centre, (host::LatLng{59.1, MapDriver::kLiis.longitude}));
    EXPECT_EQ(driver.map().zoom, 12);
    EXPECT_FALSE(driver.host.sys.continuous);
    EXPECT_FALSE(host::Runtime::instance().repaint.allowRender);

    driver.releaseRoute(kPositions);
    driver.waitUntil([&] { return !driver.markerAt(MapDriver::kLiis).empty(); });
    EXPECT_EQ(driver.map().centre, MapDriver::kLiis);

    driver.answer(kPositions, 200, R"([{"deviceId": "phone-liis", "latitude": 59.2, "longitude": 24}])");
    driver.poll();
    EXPECT_NE(driver.markerAt({59.2, 24}), "");
    EXPECT_EQ(driver.map().centre, MapDriver::kLiis);
}

TEST(MapPins, HoldTheMembersPhotoOrElseTheirColour) {
    MapDriver driver;
    driver.startSignedIn();
    const auto faceOf = [](const data::Person& member) {
        const host::Bitmap pin = app::drawUserMarker(member, app::Warning::none).icon;
        EXPECT_EQ(pin.width(), 200 * 480 / 1080);
        return pin.pixel(35, 63); // below the initials
    };
    data::Person member;
    member.color = rgb(0x0099FF);
    data::Placement& face = data::ensure(data::ensure(member.bg).face);
    face.file = "face.png";
    face.scale = 4;
    EXPECT_THAT(faceOf(member), isColor(*member.color));

    auto photo = *host::Bitmap::newWithSize(100, 100);
    photo.clear(rgb(0xFF0000));
    ASSERT_TRUE(photo.save(host::documents("face.png"), host::ImageFormat::png));
    EXPECT_THAT(faceOf(member), isColor(rgb(0xFF0000)));
}

} // namespace
} // namespace vosa::test
