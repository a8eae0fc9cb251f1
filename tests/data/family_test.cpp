#include "data/data_test.h"
#include "data/member_colors.h"

namespace vosa::data {
namespace {

class Family : public FamilyTest {
protected:
    void sync() {
        manager().deviceSync.getDevices();
        driver.finishWork();
    }

    void changeAtGateway(const std::string& device, const Json& patch) {
        driver.gateway().edit([&](Json& state) { gateway::recordOf(state["devices"], device).merge_patch(patch); });
    }

    People& people = manager().people;
    Homes& homes = manager().homes;
};

const Json kHiddenFromMari = {{"rights", {{"user-mari", nullptr}}}};

TEST_F(Family, ComesFromTheDeviceListAndASecondSyncChangesNothing) {
    EXPECT_THAT(idsOf(people.all()),
                ElementsAre("user-mari", "phone-jaan", "phone-liis", "phone-karl", "phone-helmi", "phone-peeter"));
    EXPECT_EQ(people.getFamily(), screen.cards);
    EXPECT_EQ(homes.getHomes(), screen.homeCards);
    EXPECT_THAT(idsOf(*home()->tvs), ElementsAre("box-living-room", "box-bedroom"));
    EXPECT_EQ(me()->phone, "37255500101");
    EXPECT_EQ(me()->level(), Level::own);
    EXPECT_EQ(people.getUser(Id("user-jaan")), member("jaan"));
    EXPECT_EQ(member("mari"), me());
    EXPECT_EQ(people.getAvailableColors().size(), 4u);

    const Json before = stored("users.json")["items"][1];
    const auto playing = home()->tvs->at(0)->current;
    const int starts = driver.host.background.starts;
    sync();
    EXPECT_THAT(sent(), UnorderedElementsAre("GET /api/devices", "GET /api/devices/metrics/values",
                                             "GET /api/devices/permissions", "GET /api/geofences",
                                             "GET /api/geofences/events", "GET /api/geofences/settings"));
    EXPECT_EQ(stored("users.json")["items"][1], before);
    EXPECT_EQ(home()->tvs->at(0)->current, playing);
    EXPECT_EQ(driver.host.background.starts, starts);
}

TEST_F(Family, FollowsTheGatewayButKeepsItsOwnNameForAHome) {
    changeAtGateway("phone-liis", kHiddenFromMari);
    changeAtGateway("phone-helmi", kHiddenFromMari);
    changeAtGateway("router-granny-0002", kHiddenFromMari);
    changeAtGateway("phone-emma", {{"rights", {{"user-mari", "own"}}}});
    changeAtGateway("phone-jaan", {{"name", "Johannes"}});
    changeAtGateway("router-home-0001", {{"name", "Router"}});
    changeAtGateway("box-bedroom", {{"rights", {{"user-mari", "control"}}}});
    sync();

    EXPECT_THAT(idsOf(screen.cards), ElementsAre("phone-jaan", "phone-karl", "phone-peeter", "phone-emma"));
    EXPECT_EQ(people.getFamily(), screen.cards);
    EXPECT_THAT(screen.homeCards, ElementsAre(home()));
    EXPECT_EQ(member("jaan")->name, "Johannes");
    EXPECT_EQ(driver.lastBody("PUT /api/devices/router-home-0001")["name"], "Home");
    EXPECT_EQ(driver.lastBody("POST /api/iptv/devices"), Json({"box-bedroom"}));
    EXPECT_EQ(driver.count("POST /api/devices"), 0);
}

TEST_F(Family, AnEmptyListLeavesOnlyMeWithNoDevice) {
    const Connection outdated = manager().contentOutdated.connect(noting("rebuild"));
    driver.answer("GET /api/devices", 200, "[]");
    sync();
    sync();
    EXPECT_THAT(told(), ElementsAre("rebuild"));
    EXPECT_THAT(people.all(), ElementsAre(me()));
    EXPECT_FALSE(me()->device);
}

TEST_F(Family, ANewMemberIsStoredAtOnceAndBecomesTheirDevice) {
    const auto draft = people.updateUser(parsed<Person>(R"({"phone":"55500108"})"), Save::no);
    EXPECT_EQ(draft->name, "55500108");
    EXPECT_TRUE(draft->id->isNumber());
    EXPECT_THAT(people.getAvailableColors(), Contains(draft->color));
    EXPECT_THAT(sent(), IsEmpty());

    EXPECT_EQ(people.updateUser(draft, Save::later, [this] { done(); }), draft);
    EXPECT_EQ(people.all().back(), draft);
    EXPECT_THAT(told(), ElementsAre("done"));
    EXPECT_EQ(stored("users.json")["items"].back()["id"], "phone-endel");
    EXPECT_THAT(sent(), UnorderedElementsAre("POST /api/devices", "GET /api/positioning/positions",
                                             "POST /api/devices/phone-endel/requestPermission"));
}

TEST_F(Family, AMemberWhomTheGatewayRefusesLosesTheCardAndAMinuteLaterTheRecord) {
    const auto added = people.updateUser(parsed<Person>(R"({"phone":"not a number"})"));
    screen.newPeople({added});
    driver.pass(59s);
    sync();
    EXPECT_THAT(screen.cards, Not(Contains(added)));
    EXPECT_THAT(people.all(), Contains(added));
    driver.pass(2s);
    sync();
    EXPECT_THAT(people.all(), Not(Contains(added)));
}

TEST_F(Family, MembersWithNoNumberAreNeitherMeNorEachOther) {
    me()->phone = me()->device->identifier = "";
    const auto first = people.updateUser(parsed<Person>(R"({"name":"Cat","identifier":"","userId":""})"));
    const auto second = people.updateUser(parsed<Person>(R"({"name":"Dog","identifier":"","userId":""})"));
    EXPECT_THAT(people.getFamily(), testing::IsSupersetOf({first, second}));
    sync();
    EXPECT_EQ(people.all().size(), 8u);
}

TEST_F(Family, ARenameIsSentByMergingTheRecordWithItself) {
    member("jaan")->name = "Dad";
    people.updateUser(member("jaan"));
    EXPECT_EQ(member("jaan")->name, "Dad");
    me()->name = "Mum";
    people.updateUser(me());
    EXPECT_EQ(driver.lastBody("PUT /api/user")["name"], "Mum");
    EXPECT_THAT(sent(),
                UnorderedElementsAre("PUT /api/devices/phone-jaan", "PUT /api/devices/phone-mari", "PUT /api/user"));

    manager().startPoll(DataManager::Poll::now);
    EXPECT_EQ(driver.count("PUT /api/devices/{id}"), 0);
    EXPECT_EQ(stored("users.json")["items"][0]["name"], "Mum");
    EXPECT_EQ(stored("users.json")["items"][1]["name"], "Dad");

    driver.answer("PUT /api/devices/{id}", 200, R"({"id":"phone-jaan","permission":{}})");
    member("jaan")->name = "Father";
    people.updateUser(member("jaan"));
    EXPECT_EQ(driver.count("PUT /api/devices/{id}"), 1);
}

TEST_F(Family, AFailedDeletionPutsTheRecordBackOnceWhereItWas) {
    const auto members = people.all();
    const auto earlierHomes = homes.getHomes();
    const Connection joined = people.joined.connect(noting("joined"));
    driver.cutRoute("DELETE /api/devices/{id}", 4);
    driver.refuse("DELETE /api/devices/{id}");

    people.deleteDevice(member("liis"), done);
    homes.deleteDevice(home(), done);
    EXPECT_FALSE(member("liis") || home());
    EXPECT_EQ(driver.count("DELETE /api/devices/{id}"), 4);
    manager().session.me();
    EXPECT_THAT(told(), ElementsAre("joined"));
    EXPECT_EQ(people.all(), members);
    EXPECT_EQ(homes.getHomes(), earlierHomes);
    EXPECT_EQ(stored("users.json")["items"][2]["id"], "phone-liis");
}

TEST_F(Family, ALateReplyBringsNobodyBack) {
    driver.holdReplies({});
    manager().usage.getUserDataUsage(member("liis"));
    manager().wifi.getWifiDevices(home());
    member("liis")->name = "Liisu";
    people.updateUser(member("liis"));
    driver.finishWork();
    people.deleteDevice(member("liis"));
    homes.deleteDevice(home());
    driver.releaseRoute({});
    EXPECT_FALSE(member("liis"));
    EXPECT_EQ(homes.getHomes().size(), 1u);
}

TEST_F(Family, ANewHomeTakesItsRoutersIdAndAsksForRightsUnlessItIsMine) {
    const auto studio = homes.updateHome(parsed<Home>(R"({"productId":"line-studio-0004","address":"Turu 5"})"),
                                         Save::later, [this] { done(); });
    EXPECT_EQ(studio->id, "line-studio-0004");
    EXPECT_THAT(told(), ElementsAre("done"));
    EXPECT_EQ(screen.homeCards.back(), studio);
    EXPECT_THAT(sent(), UnorderedElementsAre("POST /api/products/line-studio-0004/devices",
                                             "PUT /api/devices/router-studio-0004",
                                             "POST /api/products/line-studio-0004/requestPermission"));

    manager().products.getProducts(
        [](const LineProducts& found) { EXPECT_EQ(found.error, LineProducts::Obstacle::exists); });
    driver.holdRoute("POST /api/products/{id}/devices");
    manager().products.getFamilyDevices({});
    manager().products.getFamilyDevices({});
    driver.releaseRoute("POST /api/products/{id}/devices");
    EXPECT_EQ(homes.getHomes().size(), 4u);
    EXPECT_EQ(driver.count("POST /api/products/{id}/devices"), 1);
    EXPECT_EQ(driver.count("POST /api/products/{id}/requestPermission"), 0);
}

TEST_F(Family, AnOperationWithNoOwnDeviceSendsNothing) {
    me()->device = nullptr;
    manager().permissions.requestUsership({}, failed);
    manager().devices.sendDetails();
    manager().devices.updatePresence();
    manager().positions.sendLocation(59, 24, 5);
    EXPECT_THAT(told(), ElementsAre("refusal"));
    EXPECT_THAT(sent(), IsEmpty());
}

using Newcomer = DataTest;

TEST_F(Newcomer, ProvesANumberAndGetsAFamily) {
    startAs("uus");
    EXPECT_FALSE(me()->device);
    me()->name = "Uku";
    me()->phone = "37255500199";
    manager().devices.addDevice(*me(), [this](const Ref<Device>& device) {
        me()->device = device;
        manager().permissions.requestUsership({}, failed);
    });
    driver.pass(5s);
    manager().deviceSync.getDevices(done);

    EXPECT_THAT(told(), ElementsAre("done"));
    EXPECT_EQ(me()->id, "user-uus");
    EXPECT_EQ(me()->name, "Uku");
    EXPECT_EQ(manager().people.getFamily().size(), 6u);
    EXPECT_EQ(driver.host.background.properties->device_hash, me()->device->hash);
}

TEST(MemberColors, AreTheSameWithinOneLevel) {
    EXPECT_TRUE(isSameColor(rgb(0xFECD64), kMemberColors[0]));
    EXPECT_FALSE(isSameColor(rgb(0xFCCD64), kMemberColors[0]));
    EXPECT_FALSE(isSameColor(std::nullopt, std::nullopt));
    EXPECT_EQ(getColorId(rgb(0x0099FE)), 6);
    EXPECT_EQ(getColorId(rgb(0x0A0AC8)), 1);
}

} // namespace
} // namespace vosa::data
