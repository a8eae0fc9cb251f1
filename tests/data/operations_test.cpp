#include "data/data_test.h"

namespace vosa::data {
namespace {

// Every operation of the data manager, in an order in which each can succeed.
class Operations : public FamilyTest {
protected:
    struct Operation {
        std::string request;
        const char* body; // JSON, of which a "*" stands for any value; null for none
        std::function<void()> run;
        std::function<bool()> hadItsEffect = [] { return true; };
    };

    Operations() {
        data.doings.allShoppingList();
        data.doings.allEventsList();
        driver.finishWork();
    }

    std::vector<Operation> account();
    std::vector<Operation> family();
    std::vector<Operation> doings();
    std::vector<Operation> services();
    std::vector<Operation> places();

    std::vector<Operation> all() {
        std::vector<Operation> operations;
        for (const auto& topic : {account(), family(), doings(), services(), places()})
            operations.insert(operations.end(), topic.begin(), topic.end());
        return operations;
    }

    template <class T>
    Got<T> into(T& result) {
        return [&result](const T& value) { result = value; };
    }

    Json atGateway(const char* list, const std::string& id) {
        Json state = driver.gateway().state();
        return gateway::recordOf(state[list], id);
    }

    std::string storedText() {
        data.stores.saveAll();
        std::string text;
        for (const char* store : {"users", "homes", "doings", "channels", "settings", "geofences"})
            text += driver.host.documents.read(fmt::format("{}.json", store));
        return text;
    }

    SetTopBox& box() { return *home()->tvs->at(0); }
    Ref<Station> station(int index) { return home()->wifi->stations->at(index); }
    Geofence& fence() { return *data.geofences.getGeofence(Id("fence-market")); }

    DataManager& data = manager();
    const std::string ownPhone = "phone-mari/" + *me()->device->hash;
    Maybe<std::vector<std::string>> uuids;
    List<Device> devices;
    LineProducts lines;
    FamilySearchResult found;
    Maybe<List<MessageItem>> page;
    Ref<PermissionRequest> request = std::make_shared<PermissionRequest>();
};

std::vector<Operations::Operation> Operations::account() {
    return {
        {"GET /api/user/", nullptr,
         [&] {
             me()->personalCode.reset();
             data.session.me();
         },
         [&] { return me()->personalCode == "48000000001"; }},
        {"PUT /api/user", R"({"name":"Mari","language":"ru"})",
         [&] {
             data.stores.settings->language = "rus";
             data.session.updateMe();
         }},
        {"PUT /api/user/acceptUsageTerms", nullptr, [&] { data.session.acceptTerms(); },
         [&] { return stored("users.json")["items"][0]["usageTermsAcceptedAt"] == toEpochMs(host::timestamp()); }},
        {"GET /api/user/uuids", nullptr, [&] { data.session.getUUIDs(into(uuids)); },
         [&] { return uuids->at(0) == "uuid-mari"; }},
        {"PUT /api/user/addPersonalCode", R"({"token":"strong"})",
         [&] {
             driver.gateway().edit([](Json& state) {
                 state["sessions"]["strong"] = {{"userId", "user-mari"}, {"strong", true}};
             });
             data.session.addPersonalCode("a=b; iPlanetDirectoryPro=strong; c=d", {});
         }},
        {"POST /api/user/installations/test-installation", nullptr, [&] { data.push.sendNewToken(); },
         [&] { return data.push.pushTokenSent; }},
        {"DELETE /api/user/installations/test-installation", nullptr, [&] { data.push.clearPushToken(); }},
        {"GET /api/user/settings", nullptr, [&] { data.push.getUserSettings(); },
         [&] { return me()->settings->notice_update_notify == true; }},
        {"PUT /api/user/settings",
         R"({"settings":{"shopping_update_notify":true,"notice_update_notify":false,"reminder_update_notify":true}})",
         [&] { data.push.updateUserSettings(&UserSettings::notice_update_notify, false); }},
        {"GET /api/public/settings", nullptr, [&] { data.backgroundService.getPublicSettings(); },
         [&] { return stored("settings.json")["config"]["metrics"]["poll_timer_interval"] == 300000; }},
        {"POST /api/devices/phone-mari/details", R"({"deviceModel":"Test phone","deviceOSType":"android"})",
         [&] { data.devices.sendDetails(); }},
        {"POST /api/public/devices/" + ownPhone + "/presence", nullptr, [&] { data.devices.updatePresence(); }},
    };
}

std::vector<Operations::Operation> Operations::family() {
    return {
        {"POST /api/devices/phone-mari/requestUsership/?suppressDelivery=true", nullptr,
         [&] { data.permissions.requestUsership(into(request)); },
         [&] { return request->validOptions->at(0)->callAuthTimeout == 60; }},
        {"GET /api/permissionRequests/request-1001", nullptr,
         [&] {
             data.permissions.checkPermission(*parsed<PermissionRequest>(R"({"id":"request-1001"})"), into(request));
         },
         [&] { return request->status == "pending"; }},
        {"GET /api/devices", nullptr, [&] { data.devices.getMyDevices(into(devices)); },
         [&] { return devices.size() == 11; }},
        {"GET /api/devices", nullptr, [&] { data.deviceSync.getDevices(); }},
        {"GET /api/products/devices", nullptr, [&] { data.products.getProducts(into(lines)); },
         [&] { return lines.lines.size() == 1 && lines.lines[0]->productId == "line-studio-0004"; }},
        {"GET /api/products/devices", nullptr, [&] { data.products.getFamilyDevices(into(found)); },
         [&] {
             return found.homes.at(0)->id == "router-cottage-0003" && found.mobiles.at(0) == member("emma") &&
                    found.devices.size() == 1;
         }},
        {"POST /api/devices", R"({"type":"mobile","identifier":"55500108","name":"Grandpa"})",
         [&] { data.people.updateUser(parsed<Person>(R"({"name":"Grandpa","phone":"55500108"})")); },
         [&] { return member("endel")->phone == "37255500108"; }},
        {"POST /api/products/line-studio-0004/devices", R"({"address":"Turu 5"})",
         [&] { data.homes.updateHome(parsed<Home>(R"({"productId":"line-studio-0004","address":"Turu 5"})")); },
         [&] { return data.homes.getHome(Id("router-studio-0004"))->name == "Turu 5"; }},
        {"PUT /api/devices/box-bedroom", R"({"name":"Attic"})",
         [&] { data.devices.changeDeviceName(Id("box-bedroom"), "Attic"); }},
        {"DELETE /api/devices/phone-helmi", nullptr, [&] { data.devices.deleteDevice(Id("phone-helmi")); }},
        {"POST /api/devices/phone-peeter/requestPermission", nullptr,
         [&] { data.permissions.requestPermission(*member("peeter")); }},
        {"POST /api/products/line-granny-0002/requestPermission", nullptr,
         [&] { data.permissions.requestPermissionProduct(*data.homes.getHomes().at(1)); }},
        {"POST /api/permissionRequests/accept", R"({"token":"t1","value":"write"})",
         [&] {
             driver.gateway().edit([](Json& state) {
                 state["permissionRequests"].push_back({{"token", "t1"},
                                                        {"approverId", "user-mari"},
                                                        {"userId", "user-karl"},
                                                        {"productId", "mobile-mari"}});
             });
             data.permissions.acceptPermission(*parsed<RightsOffer>(R"({"label":"Yes","token":"t1","value":"write"})"));
         },
         [&] { return atGateway("devices", "phone-mari")["rights"]["user-karl"] == "write"; }},
        {"PUT /api/devices/permissions/phone-mari~user-jaan", R"({"permissionType":"read"})",
         [&] {
             data.permissions.changeDevicePermission(
                 *parsed<PermissionEntry>(R"({"id":"phone-mari~user-jaan","permissionType":"read"})"));
         }},
        {"PUT /api/devices/permissions/box-bedroom~user-karl", R"({"permissionType":"control"})",
         [&] {
             data.permissions.changeDevicePermission(*parsed<PermissionEntry>(
                 R"({"id":"x","permission":{"id":"box-bedroom~user-karl","type":"control"}})"));
         }},
        {"GET /api/devices/permissions", nullptr, [&] { data.permissions.getPermissionsTowardsMe(); },
         [&] { return findItem(*me()->ownpermissions, Id("phone-mari~user-jaan"))->permissionType == Level::read; }},
    };
}

std::vector<Operations::Operation> Operations::doings() {
    Doings& lists = data.doings;
    return {
        {"GET /api/dashboard/shoppingLists", nullptr, [&] { lists.allShoppingList(); },
         [&] { return lists.shoppingItems().size() == 14; }},
        {"POST /api/dashboard/shoppingLists", R"({"content":"Õunad"})",
         [&] { lists.updateDoings(parsed<ShoppingItem>(R"({"id":1000001,"content":"Õunad","status":"UNDONE"})")); },
         [&] { return lists.shoppingItems().size() == 15 && !lists.shoppingItems()[0]->id->isNumber(); }},
        {"PUT /api/dashboard/shoppingLists",
         R"({"id":"item-2","content":"Eggs","status":"DONE","createdBy":"user-mari","createdAt":"*"})",
         [&] { lists.updateDoings(parsed<ShoppingItem>(R"({"id":"item-2","status":"DONE"})")); }},
        {"DELETE /api/dashboard/shoppingLists/item-3", nullptr,
         [&] { lists.remove(*parsed<ShoppingItem>(R"({"id":"item-3"})")); },
         [&] { return !findItem(lists.shoppingItems(), Id("item-3")); }},
        {"DELETE /api/dashboard/shoppingLists/shopped", nullptr, [&] { lists.cleanShoppingList(); },
         [&] { return lists.shoppingItems().size() == 10; }},
        {"GET /api/dashboard/reminders", nullptr, [&] { lists.allEventsList(); },
         [&] { return lists.events().at(0)->reminderactive == false && lists.events().at(1)->reminderactive == true; }},
        {"POST /api/dashboard/reminders", R"({"content":"Sauna","startDate":1800000000000,"remindAt":0})",
         [&] {
             lists.updateDoings(parsed<EventItem>(
                 R"({"id":1000002,"content":"Sauna","startDate":1800000000000,"remindAt":0,"createdBy":"user-mari"})"));
         },
         [&] { return lists.events().back()->content == "Sauna" && !lists.events().back()->id->isNumber(); }},
        {"PUT /api/dashboard/reminders/event-1",
         R"({"id":"event-1","content":"Car to the garage","createdBy":"user-jaan","createdAt":"*","startDate":"*","remindAt":2,"reminderactive":false})",
         [&] { lists.updateDoings(parsed<EventItem>(R"({"id":"event-1","remindAt":2})")); },
         [&] { return lists.events().at(0)->reminderactive == true; }},
        {"DELETE /api/dashboard/reminders/event-2", nullptr,
         [&] { lists.remove(*parsed<EventItem>(R"({"id":"event-2"})")); },
         [&] { return !findItem(lists.events(), Id("event-2")); }},
        {"GET /api/dashboard/notices?limit=30", nullptr, [&] { lists.allMessageList(30); },
         [&] { return lists.messages().size() == 30; }},
        {"GET /api/dashboard/notices?limit=15&offset=30", nullptr, [&] { lists.moreMessageList(30, into(page)); },
         [&] { return page->size() == 8 && lists.messages().size() == 30; }},
        {"POST /api/dashboard/notices", R"({"content":"a < b"})",
         [&] { lists.updateDoings(parsed<MessageItem>(R"({"id":1000003,"content":"a < b"})")); },
         [&] { return lists.messages().size() == 15 && lists.messages()[0]->content == "a < b"; }},
    };
}

std::vector<Operations::Operation> Operations::services() {
    const std::string channels = "/api/iptv/box-living-room/channels";
    const std::string wifi = "/api/devices/router-home-0001/wifi";
    return {
        {"GET " + channels, nullptr, [&] { data.tv.getChannelList(*home()); },
         [&] {
             return box().current == box().channels->at(0) && data.tv.getChannels().size() == box().channels->size();
         }},
        {"PUT " + channels + "/3/change", nullptr,
         [&] { data.tv.changeChannel(box(), deepCopy(*box().channels->at(2))); },
         [&] { return box().current == box().channels->at(2) && box().current->current == true; }},
        {"PUT " + channels + "/1/lock", nullptr, [&] { data.tv.setLocked(box(), *box().channels->at(0), true); }},
        {"PUT " + channels + "/2/change", nullptr, [&] { data.tv.changeToNext(box()); }},
        {"PUT " + channels + "/1/unlock", nullptr, [&] { data.tv.setLocked(box(), *box().channels->at(0), false); }},
        {"GET " + channels + "/current", nullptr,
         [&] {
             box().current = nullptr;
             data.tv.current(box());
         },
         [&] { return box().current->channelName == "Kalda Two"; }},
        {"POST /api/iptv/devices", R"(["box-bedroom"])", [&] { data.tv.getTVInfo({"box-bedroom"}); },
         [&] { return home()->tvs->at(1)->wakeupCapable == false; }},
        {"GET " + wifi, nullptr, [&] { data.wifi.getWifiDevicesOfAll(); },
         [&] { return station(1)->name == "Jaan's phone"; }},
        {"PUT " + wifi, R"({"state":false})", [&] { data.wifi.blockAllWifi(home(), false); }},
        {"PUT " + wifi + "/blockMacAddresses", R"(["02:00:00:00:01:02"])",
         [&] {
             station(1)->status = false;
             data.wifi.blockWifiDevice(home(), *station(1));
         }},
        {"PUT " + wifi + "/unBlockMacAddresses", R"(["02:00:00:00:01:02"])",
         [&] {
             station(1)->status = true;
             data.wifi.blockWifiDevice(home(), *station(1));
         }},
        {"PUT /api/lanHosts/host-2", R"({"id":"host-2","name":"Old phone","deviceId":"phone-jaan"})",
         [&] {
             station(1)->name = "Old phone";
             data.wifi.updateWifiDevice(station(1), home());
         }},
        {"POST /api/lanHosts", R"({"macAddress":"02:00:00:00:01:06","deviceId":"router-home-0001"})",
         [&] {
             data.wifi.updateWifiDevice(
                 parsed<Station>(R"({"macAddress":"02:00:00:00:01:06","name":"02:00:00:00:01:06"})"), home());
         }},
        {"DELETE /api/lanHosts/host-2", nullptr, [&] { data.wifi.removeUserWifiDevice(*member("jaan"), *station(1)); },
         [&] { return member("jaan")->wifidevices->empty(); }},
        {"GET /api/device/phone-mari/mobiledata", nullptr, [&] { data.usage.getUserDataUsage(me()); },
         [&] { return me()->dataUsage->totalAmount > 0; }},
        {"PUT /api/device/phone-liis/mobiledata/block", nullptr,
         [&] { data.usage.disableMobileInternet(*member("liis"), Access::blocked); },
         [&] { return member("liis")->dataUsage->blocked == true; }},
        {"PUT /api/devices/phone-liis/data/unblock", nullptr,
         [&] { data.usage.disableAllInternet(*member("liis"), Access::allowed); },
         [&] { return member("liis")->dataUsage->blocked == false; }},
        {"GET /api/devices/metrics/values", nullptr,
         [&] {
             member("liis")->volumeLevel = 5;
             data.usage.getFamilyMetrics();
         },
         [&] { return member("liis")->volumeLevel == 0; }},
    };
}

std::vector<Operations::Operation> Operations::places() {
    const char* market =
        R"({"id":"fence-market","name":"Market","type":"shop","latitude":59.3988,"longitude":24.7031,"radius":150,"deviceIds":"*"})";
    static constexpr const char* kPark =
        R"({"name":"Park","type":"other","latitude":59.4,"longitude":24.7,"deviceIds":["phone-mari"]})";
    const std::string devices = "/api/geofences/fence-market/devices/";
    return {
        {"POST /api/public/positioning/devices/" + ownPhone + "/positions",
         R"({"deviceId":"phone-mari","latitude":59.5,"longitude":24.5,"confidenceRadius":20,"locatingTime":1715767200000})",
         [&] { data.positions.sendLocation(59.5, 24.5, 20); }},
        {"GET /api/positioning/positions", nullptr, [&] { data.positions.getLocations(); },
         [&] { return me()->location->latitude == 59.5 && member("liis")->location->source == "network"; }},
        {"GET /api/geofences", nullptr, [&] { data.geofences.all(); },
         [&] { return stored("geofences.json")["items"].size() == 6; }},
        {"GET /api/geofences/events", nullptr, [&] { data.geofences.getGeofenceHistory(); },
         [&] {
             return member("liis")->geohistory->size() == 3 &&
                    member("liis")->geohistory->at(0)->geofenceId == "fence-school";
         }},
        {"GET /api/geofences/settings", nullptr, [&] { data.geofences.getGeofenceSettings(); },
         [&] { return data.geofences.getGeofence(Id("fence-school"))->settings->size() == 2; }},
        {"POST /api/geofences", kPark, [&] { data.geofences.create(*parsed<Geofence>(kPark)); },
         [&] { return data.geofences.getGeofences(*me()).size() == 3; }},
        {"PUT /api/geofences/fence-market", market, [&] { data.geofences.update(fence()); }},
        {"POST " + devices + "phone-liis", market, [&] { data.geofences.addDevices(fence(), {"phone-liis"}); }},
        {"DELETE " + devices + "phone-jaan", nullptr, [&] { data.geofences.removeDevices(fence(), {"phone-jaan"}); },
         [&] { return fence().deviceIds == std::vector<Id>{"phone-mari"}; }},
        {"POST " + devices + "phone-mari/settings", R"({"notify":true,"transitionType":"exit"})",
         [&] { data.geofences.updateGeofenceSettings(*me(), fence(), "exit", true); },
         [&] { return fence().settings->at(0)->notify == true; }},
    };
}

Json withWildcardsOf(Json body, const Json& pattern) {
    for (const auto& [key, value] : pattern.items()) {
        if (value == "*" && body.contains(key))
            body[key] = "*";
    }
    return body;
}

TEST_F(Operations, SendTheirRequestsAndHaveTheirEffects) {
    for (const Operation& operation : all()) {
        SCOPED_TRACE(operation.request);
        driver.forgetRequests();
        operation.run();

        const auto requests = driver.requests();
        const auto request = std::ranges::find(requests, operation.request, lineOf);
        ASSERT_NE(request, requests.end()) << testing::PrintToString(sent());
        EXPECT_TRUE(request->target.starts_with("/rest/Service/vosa/api/"));
        EXPECT_EQ(request->header("Cookie"), data.session.authCookie());
        EXPECT_EQ(request->header("Content-Type"), "application/json; charset=utf-8");
        EXPECT_EQ(request->header("Content-Length"), std::to_string(request->body.size()));
        EXPECT_EQ(request->header("X-Client-Version"), "20170417");
        if (operation.body)
            EXPECT_EQ(withWildcardsOf(Json::parse(request->body), Json::parse(operation.body)),
                      Json::parse(operation.body));
        else
            EXPECT_EQ(request->body, "");

        for (const auto& each : requests)
            EXPECT_EQ(each.status, 200) << lineOf(each);
        EXPECT_TRUE(operation.hadItsEffect());
    }
    EXPECT_THAT(told(), IsEmpty());

    const std::string token = driver.requests().at(0).token();
    data.stores.saveAll();
    for (const auto& file : std::filesystem::recursive_directory_iterator(driver.host.documents.path())) {
        if (file.is_regular_file()) {
            EXPECT_THAT(driver.host.documents.read(file.path()), Not(testing::HasSubstr(token))) << file.path();
        }
    }
    EXPECT_FALSE(driver.host.log.contains(token));
    EXPECT_FALSE(driver.host.log.contains(*me()->device->hash));
}

TEST_F(Operations, LetNoRefusalIntoTheStores) {
    data.wifi.getWifiDevices(home());
    data.push.getUserSettings();
    driver.finishWork();
    const auto members = idsOf(data.people.all());

    const std::string intruder =
        R"({"id":"intruder","name":"intruder","content":"intruder","deviceId":"phone-jaan","type":"mobile",
        "macAddress":"intruder","geofenceId":"fence-home","settings":{"intruder":1},"metrics":{},"positioning":{}})";
    const std::pair<int, std::string> refusals[] = {
        {500, intruder}, {302, "[" + intruder + "]"}, {200, R"({"message":"no",)" + intruder.substr(1)}};
    for (const auto& [status, body] : refusals) {
        driver.answer({}, status, body);
        for (const Operation& operation : all()) {
            operation.run();
            driver.finishWork();
        }
        driver.releaseRoute({});
        EXPECT_THAT(storedText(), Not(testing::HasSubstr("intruder"))) << status;
        EXPECT_THAT(idsOf(data.people.all()), testing::IsSupersetOf(members));
        EXPECT_GE(data.doings.events().size(), 11u);
    }
}

// The operations that read, since those that write need the records that these replies destroy.
TEST_F(Operations, SurviveAnyReply) {
    const std::string odd =
        R"({"id":1.5,"userId":[],"name":{},"type":"mobile","permission":7,"group":[1],"stations":[{},3],"devices":[{}],
        "deviceId":"phone-mari","deviceIds":{"a":1},"latitude":1e308,"transitionTime":-1e300,"color":[],"blockedMacAddresses":[null,1]})";
    const std::string deep = std::string(62, '[') + std::string(62, ']');
    for (
        const std::string& body :
        {std::string(), std::string("\xff{"), std::string("null"), std::string("7"), std::string("{}"),
         std::string(100000, '['),
         std::string(
             R"([null,1,"a",[],{},{"type":"rgw","permission":{}},{"type":"stb"},{"type":"broadband","owned":true,"devices":[{}]}])"),
         odd, "[" + odd + "]", R"([{"content":"deep","more":)" + deep + "}]"}) {
        driver.answer({}, 200, body);
        const auto someHome = parsed<Home>(R"({"id":"router-home-0001","group":{"productId":"p"}})");
        const auto someBox = parsed<SetTopBox>(R"({"id":"box-bedroom","permission":{"type":"own"}})");
        data.session.me();
        data.wifi.getWifiDevices(someHome);
        data.tv.getChannelListForTv(*someBox);
        data.tv.current(*someBox);
        data.tv.getTVInfo({"box-bedroom"});
        data.usage.getUserDataUsage(me());
        data.positions.getLocations();
        data.doings.allShoppingList();
        data.doings.allEventsList();
        data.doings.allMessageList();
        data.push.getUserSettings();
        data.backgroundService.getPublicSettings();
        data.products.getProducts({});
        data.products.getFamilyDevices({});
        data.deviceSync.getDevices();
        driver.releaseRoute({});
        data.stores.saveAll();
    }
    start();
    EXPECT_EQ(manager().doings.shoppingItems().at(0)->content, "deep");
    manager().deviceSync.fullsync({});
    driver.finishWork();
    EXPECT_THAT(idsOf(manager().homes.getHomes()), ElementsAre("router-home-0001", "router-granny-0002"));
}

} // namespace
} // namespace vosa::data
