#include "app/map/map_driver.h"

namespace vosa::test {
namespace {

using nlohmann::json;
using testing::ElementsAre, testing::IsEmpty, testing::UnorderedElementsAre;

constexpr host::LatLng kSpot{59.39, 24.68};
constexpr Point kOnTheMap{240, 350};

class MapEditor : public MapInBothForms {
protected:
    void longPress() {
        driver.map().longPress(kSpot);
        awaitEditor();
    }

    void tapPin(host::LatLng position) {
        driver.map().tapMarker(driver.markerAt(position));
        awaitEditor();
    }

    void awaitEditor() {
        driver.pass(800ms);
        EXPECT_FALSE(driver.map().shown);
    }

    void next() { driver.tapButton(texts().forward); }
    void confirm() { driver.tapButton(texts().ok); }

    void chooseIcon(const std::string& type) {
        driver.tap(driver.get("type " + type));
        awaitEditor();
    }

    void type(std::string_view keys) {
        driver.tap(driver.get("input(geofence name)"));
        driver.type(keys);
        driver.type("\n");
    }

    // What has been sent to change a geofence.
    std::vector<std::string> changes() {
        std::vector<std::string> lines;
        for (const auto& request : driver.requests()) {
            if (request.method != "GET" && request.path.starts_with("/api/geofences"))
                lines.push_back(request.method + " " + request.path);
        }
        return lines;
    }

    void snapshot(const std::string& name) { driver.snapshot(isIos() ? name + "_ios" : name); }
};

INSTANTIATE_TEST_SUITE_P(Map, MapEditor, kBothForms, formName);

TEST_P(MapEditor, CreatesAGeofenceInThreeStepsAndThenKnowsIt) {
    driver.openMapOf("Jaan", {.language = isIos() ? "rus" : "eng"});
    longPress();
    EXPECT_TRUE(driver.sees(texts().map.choose_family));
    EXPECT_FALSE(driver.sees(utf8::uppercase(texts().delete_)));
    EXPECT_THAT(driver.pixel(kOnTheMap), isColor({40, 44, 38}));
    driver.toggle("Karl");
    snapshot("editor_members");
    next();

    next(); // not without an icon
    EXPECT_TRUE(driver.sees(texts().map.choose_icon));
    chooseIcon("school");
    snapshot("editor_icon");
    next();

    confirm(); // nor without a name
    driver.tap(kOnTheMap);
    snapshot("editor_name_empty");
    type("Music <school>");
    snapshot("editor_name");
    confirm();

    EXPECT_THAT(changes(), ElementsAre("POST /api/geofences"));
    EXPECT_EQ(driver.lastBody("POST /api/geofences"), json({{"category", "geofence"},
                                                            {"status", "new"},
                                                            {"name", "Music <school>"},
                                                            {"type", "school"},
                                                            {"latitude", kSpot.latitude},
                                                            {"longitude", kSpot.longitude},
                                                            {"deviceIds", {"phone-jaan", "phone-karl"}}}));
    EXPECT_TRUE(driver.map().shown);
    EXPECT_EQ(driver.host.sys.continuous, !isIos());

    driver.poll();
    EXPECT_EQ(driver.map().markers.size(), 3 + 1) << "Karl's face is off again, and the new pin has no twin";
    const std::string path = "/api/geofences/" + data::manager().geofences.getGeofences().back()->id->text();
    driver.forgetRequests();
    tapPin(kSpot);
    snapshot("editor_saved");
    driver.tapButton(texts().delete_);
    EXPECT_THAT(changes(), UnorderedElementsAre("DELETE " + path + "/devices/phone-jaan",
                                                "DELETE " + path + "/devices/phone-karl"));
    driver.poll();
    EXPECT_EQ(driver.markerAt(kSpot), "");
}

// Over the desktop's map the scene rests, and nothing on the screen asks for the frames in which the new pin's wait
// runs out and the snapshot is laid: the editor must come all the same, dimmed map, title, buttons and all.
TEST(MapEditorAtRest, OpensOverAMapThatAsksForItsOwnFrames) {
    MapDriver driver;
    driver.host.mapsChangeByThemselves = false;
    driver.openMapOf("Jaan");
    driver.settle(5s);
    const int atRest = driver.frameCount();
    driver.pass(2s);
    ASSERT_EQ(driver.frameCount(), atRest);

    driver.map().longPress(kSpot);
    driver.pass(800ms);
    EXPECT_FALSE(driver.map().shown);
    EXPECT_TRUE(driver.sees(texts().map.choose_family));
    EXPECT_TRUE(driver.sees(utf8::uppercase(texts().forward)));
    EXPECT_THAT(driver.pixel(kOnTheMap), isColor({40, 44, 38}));
}

TEST_P(MapEditor, SendsOnlyTheDifferencesAndKeepsMembersWithNoFace) {
    driver.answer("GET /api/geofences", 200, R"([{"id": "f", "name": "Market", "type": "shop", "latitude": 59.3988,
        "longitude": 24.7031, "deviceIds": ["phone-jaan", "phone-peeter", "phone-liis"]}])");
    driver.openMapOf("Jaan");
    tapPin(MapDriver::kMarket);
    driver.toggle("Jaan");
    driver.toggle("Liis");
    driver.poll();
    EXPECT_NE(driver.markerAt(MapDriver::kMarket), "") << "a poll leaves the edited pin alone";
    driver.toggle("Jaan");
    driver.toggle("Karl");
    next();
    chooseIcon("home");
    next();
    type("s");
    confirm();

    EXPECT_THAT(changes(), UnorderedElementsAre("DELETE /api/geofences/f/devices/phone-liis",
                                                "POST /api/geofences/f/devices/phone-karl", "PUT /api/geofences/f"));
    const json sent = driver.lastBody("PUT /api/geofences/f");
    EXPECT_EQ(sent["deviceIds"], json({"phone-jaan", "phone-karl", "phone-peeter"}));
    EXPECT_EQ(sent["device"], json({"phone-karl"}));
    EXPECT_EQ(sent["name"], "Markets");
    EXPECT_EQ(sent["type"], "home");
    EXPECT_FALSE(driver.lastBody("POST /api/geofences/f/devices/phone-karl").contains("device"));
    EXPECT_EQ(data::holds(driver.host.analytics.events, "Clicks|main.user.map|Update existing geofence|0"), !isIos());
}

TEST_P(MapEditor, BackingOutDropsANewPinAndNeverDeletesASavedOne) {
    driver.openMapOf("Jaan");
    longPress();
    driver.tap(kOnTheMap);
    EXPECT_EQ(driver.markerAt(kSpot).empty(), !isIos());
    if (isIos())
        driver.tapButton(texts().cancel);
    EXPECT_EQ(driver.markerAt(kSpot), "");

    tapPin(MapDriver::kMarket);
    driver.toggle("Mari");
    driver.toggle("Jaan");
    next();
    chooseIcon("home");
    driver.tap(kOnTheMap);
    EXPECT_TRUE(driver.map().shown);
    EXPECT_THAT(changes(), IsEmpty());

    // With its name cleared, only the iOS form saves it.
    tapPin(MapDriver::kMarket);
    next();
    next();
    type("\b\b\b\b\b\b");
    driver.tapButton(texts().cancel);
    EXPECT_EQ(changes().size(), isIos() ? 1 : 0);
    if (isIos())
        return;

    tapPin(MapDriver::kMarket);
    driver.tapButton(texts().cancel);
    EXPECT_THAT(changes(), ElementsAre("PUT /api/geofences/fence-market"));
    const json sent = driver.lastBody("PUT /api/geofences/fence-market");
    EXPECT_EQ(sent["name"], "Market");
    EXPECT_EQ(sent["type"], "shop");
}

TEST_P(MapEditor, ConfirmingWithNoMemberDeletesAndARefusedGeofenceCanBeSentAgain) {
    driver.openMapOf("Jaan");
    tapPin(MapDriver::kMarket);
    driver.toggle("Mari");
    driver.toggle("Jaan");
    next();
    next();
    confirm();
    EXPECT_THAT(changes(), UnorderedElementsAre("DELETE /api/geofences/fence-market/devices/phone-mari",
                                                "DELETE /api/geofences/fence-market/devices/phone-jaan"));

    driver.forgetRequests();
    driver.answer("POST /api/geofences", 200, R"({"message": "No"})", 1);
    longPress();
    next();
    chooseIcon("shop");
    next();
    type(std::string(101, 'a'));
    snapshot("editor_long_name");
    driver.tap(driver.get("geofence submit"));
    tapPin(kSpot);
    driver.tapButton(texts().cancel);
    EXPECT_THAT(changes(), ElementsAre("POST /api/geofences", "POST /api/geofences"));
    EXPECT_EQ(driver.lastBody("POST /api/geofences")["name"], std::string(100, 'a'));
}

} // namespace
} // namespace vosa::test
