#include "data/data_test.h"

namespace vosa::data {
namespace {

using Lists = FamilyTest;

TEST_F(Lists, AnItemDeletedBeforeTheGatewayKnowsItIsDeletedThere) {
    Doings& doings = manager().doings;
    const auto item =
        doings.updateDoings(parsed<ShoppingItem>(R"({"id":1000001,"content":"Milk"})"), Save::now, [this] { done(); });
    EXPECT_EQ(stored("doings.json")["shopping_list"]["items"][0]["id"], 1000001);
    doings.remove(*item, done);
    EXPECT_THAT(told(), IsEmpty());
    EXPECT_THAT(sent(),
                ElementsAre("POST /api/dashboard/shoppingLists", "DELETE /api/dashboard/shoppingLists/item-1001"));
}

TEST_F(Lists, DropEmptyItemsAndLoseNothingToTheDeletionOfAnUnlistedOne) {
    Doings& doings = manager().doings;
    driver.answer("GET /api/dashboard/shoppingLists", 200,
                  R"([{"id":"a","content":"Tea"},{"id":"b","createdBy":"user-mari"}])");
    doings.allShoppingList();
    doings.remove(*parsed<ShoppingItem>(R"({"id":"item-5"})"), done);
    EXPECT_THAT(told(), ElementsAre("done"));
    EXPECT_THAT(idsOf(doings.shoppingItems()), ElementsAre("a"));

    driver.answer("PUT /api/dashboard/shoppingLists", 200, R"([{"id":"b"},{"id":"phone-mari"}])");
    driver.forgetRequests();
    doings.updateDoings(doings.shoppingItems()[0]);
    EXPECT_THAT(sent(),
                ElementsAre("PUT /api/dashboard/shoppingLists", "DELETE /api/dashboard/shoppingLists/phone-mari"));
}

using Television = FamilyTest;

TEST_F(Television, AChangeOnABoxWithNoListSucceedsAndFetchesTheList) {
    SetTopBox& box = *home()->tvs->at(0);
    const auto channel = box.channels->at(2);
    box.channels.reset();
    Ref<Channel> changedTo;
    manager().tv.changeChannel(box, channel, [&](const Ref<Channel>& now) { changedTo = now; });
    driver.finishWork();
    EXPECT_EQ(changedTo, channel);
    EXPECT_EQ(box.current, box.channels->at(2));

    manager().tv.changeChannel(box, box.channels->at(11), {}, failed);
    EXPECT_THAT(told(), ElementsAre("refusal"));
    EXPECT_EQ(box.current, box.channels->at(2));
    EXPECT_THAT(driver.host.analytics.events, Contains("Clicks|main.home.tv|Change TV channel|0"));
}

TEST_F(Television, AShorterListIsOnlyTheBoxsAndTheLevelReadFetchesNone) {
    const auto longest = manager().tv.getChannels();
    driver.answer("GET /api/iptv/{id}/channels", 200, R"([{"channelId":7}])");
    for (const auto& each : manager().homes.getHomes())
        manager().tv.getChannelList(*each);
    EXPECT_THAT(sent(),
                UnorderedElementsAre("GET /api/iptv/box-living-room/channels", "GET /api/iptv/box-bedroom/channels"));
    EXPECT_EQ(home()->tvs->at(0)->channels->size(), 1u);
    EXPECT_EQ(manager().tv.getChannels(), longest);
}

using Stations = FamilyTest;

TEST_F(Stations, AreMarkedNamedAndSharedWithTheirOwners) {
    driver.answer("GET /api/devices/{id}/wifi", 200,
                  R"({"stations":[{"macAddress":"a"},{"macAddress":"b"}],"blockedMacAddresses":["c","b"]})");
    driver.answer(
        "GET /api/lanHosts", 200,
        R"([{"id":"1","macAddress":"b","name":"Tablet","deviceId":"phone-mari"},{"id":"2","macAddress":"z","deviceId":"phone-liis"}])");
    manager().wifi.getWifiDevicesOfAll();
    EXPECT_EQ(driver.count("GET /api/devices/{id}/wifi"), 1);

    EXPECT_EQ(toJson(*home()->wifi)["stations"], Json::parse(R"([{"macAddress":"a","status":true},
        {"macAddress":"b","status":false,"connected":true,"id":"1","name":"Tablet","deviceId":"phone-mari","homeid":"router-home-0001"},
        {"macAddress":"c","status":false,"connected":false}])"));
    EXPECT_THAT(*me()->wifidevices, ElementsAre(home()->wifi->stations->at(1)));
    EXPECT_THAT(idsOf(*member("liis")->wifidevices), ElementsAre("2"));
}

TEST_F(Stations, AHostThatTheGatewayHasForgottenIsMadeAnew) {
    manager().wifi.getWifiDevices(home());
    driver.forgetRequests();
    const auto station = home()->wifi->stations->at(0);
    station->id = "gone";
    station->deviceId = "phone-karl";
    manager().wifi.updateWifiDevice(station, home());
    EXPECT_THAT(sent(), ElementsAre("PUT /api/lanHosts/gone", "POST /api/lanHosts"));
    EXPECT_EQ(station->id, "host-1");
    EXPECT_THAT(*member("karl")->wifidevices, Contains(station));
}

using OwnPosition = DataTest;

TEST_F(OwnPosition, IsPostedByTheFirstReadOnlyAndRounded) {
    const char* route = "POST /api/public/positioning/devices/{id}/{hash}/positions";
    driver.host.fix = host::Location{59.12345678949, 24.5, 12};
    startAs("mari");
    driver.pass(200ms);
    EXPECT_EQ(driver.lastBody(route)["latitude"], 59.123456789);

    driver.host.fix->latitude = 58;
    driver.pass(30s);
    driver.frame();
    EXPECT_EQ(me()->location->latitude, 58);
    EXPECT_EQ(me()->location->radius, 12);
    EXPECT_EQ(driver.count(route), 1);

    driver.host.fix->latitude = 0;
    manager().positions.sendMyLocation();
    EXPECT_EQ(driver.lastBody(route)["latitude"], 58);
    EXPECT_EQ(me()->location->confidenceRadius, 12);
}

class Background : public DataTest {
protected:
    std::vector<std::string> watched() {
        driver.finishWork();
        std::vector<std::string> ids;
        for (const auto& [id, fence] : service.geofences)
            ids.push_back(fmt::format("{} {}", id, fence.radius));
        return ids;
    }

    test::BackgroundState& service = driver.host.background;
};

TEST_F(Background, GetsTheAddressesAndTheGatewaysFiguresAtOnceOnPause) {
    startAs("mari");
    driver.answer(
        "GET /api/public/settings", 200,
        R"({"metrics":{"poll_timer_interval":"often","ping_timer_interval":7},"positioning":{"max_accepted_accuracy":[]}})");
    manager().backgroundService.getPublicSettings();
    driver.finishWork();
    service.connects = false;
    driver.pause();

    const std::string open = driver.gateway().baseUrl() + "/api/public";
    const std::string phone = "/devices/phone-mari/" + *me()->device->hash;
    const host::ServiceProperties& given = service.properties.value();
    EXPECT_TRUE(service.running);
    EXPECT_EQ(given.metrics_url, open + phone + "/metrics");
    EXPECT_EQ(given.ping_url, open + phone + "/presence");
    EXPECT_EQ(given.location_url, open + "/positioning" + phone + "/positions");
    EXPECT_EQ(given.geofence_url, open + "/geofences/${geofenceId}/events");
    EXPECT_EQ(given.ping_cookie, manager().session.authCookie());
    EXPECT_EQ(given.ping_timer_interval, 7);
    EXPECT_EQ(given.poll_timer_interval, 600000);
    EXPECT_EQ(given.max_accepted_accuracy, 100);
}

TEST_F(Background, WatchesTheFencesOfThisPhoneOnceItHasConnected) {
    service.connects = false;
    service.geofences["of an older version"];
    startAs("mari");
    EXPECT_EQ(watched().size(), 1u);
    service.connects = true;
    driver.host.bgServices->connect();
    EXPECT_THAT(watched(), ElementsAre("fence-home 250", "fence-market 150"));
    EXPECT_EQ(stored("settings.json")["appVersion"], "85.0");

    Geofences& geofences = manager().geofences;
    driver.answer("GET /api/geofences", 200, "[]", 1);
    geofences.all(done);
    EXPECT_THAT(told(), ElementsAre("done"));
    EXPECT_EQ(geofences.getGeofences().size(), 6u);

    driver.gateway().edit([](Json& state) { state["geofences"].erase(0); });
    geofences.all();
    EXPECT_THAT(watched(), ElementsAre("fence-market 150"));

    const auto granny = geofences.getGeofence(Id("fence-granny"));
    granny->deviceIds->push_back("phone-mari");
    geofences.update(*granny);
    geofences.removeDevices(*geofences.getGeofence(Id("fence-market")), {"phone-mari", "phone-jaan"}, done);
    EXPECT_THAT(watched(), ElementsAre("fence-granny 400"));
    EXPECT_THAT(told(), ElementsAre("done", "done"));
}

} // namespace
} // namespace vosa::data
