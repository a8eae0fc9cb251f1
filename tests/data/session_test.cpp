#include "data/data_test.h"
#include "data/member_colors.h"

namespace vosa::data {
namespace {

using Sessions = FamilyTest;
using Starting = DataTest;

constexpr const char* kShopping = "GET /api/dashboard/shoppingLists";
constexpr const char* kClean = "DELETE /api/dashboard/shoppingLists/shopped";
constexpr const char* kLogout = "GET /sso2/UI/Logout";

TEST_F(Starting, AsksOnlyForThePublicSettingsWhileSignedOut) {
    start();
    manager().backgroundService.addBgService();
    driver.pause();
    EXPECT_THAT(sent(), ElementsAre("GET /api/public/settings"));
    EXPECT_EQ(driver.host.bgServices.total, 0);
    EXPECT_EQ(driver.host.analytics.trackerId, "vosa-development");
}

TEST_F(Starting, MovesAnOldCookieOutOfTheSettings) {
    const std::string cookie = driver.gateway().cookieFor("mari");
    driver.host.documents.write("settings.json", Json{{"authCookie", cookie}, {"language", "eng"}}.dump());
    start();
    EXPECT_EQ(driver.host.credentials.secrets["authCookie"], cookie);
    EXPECT_EQ(driver.requests().at(0).header("Cookie"), cookie);
    EXPECT_FALSE(stored("settings.json").contains("authCookie"));
    EXPECT_EQ(stored("settings.json")["language"], "eng");
}

struct Staging : DataTest {
    Staging() : DataTest({.deployment = {.environment = host::Environment::staging}}) {}
};

TEST_F(Staging, HasItsOwnServicePath) {
    start();
    EXPECT_EQ(driver.requests().at(0).target, "/rest/Service/vosa-staging/api/public/settings");
}

TEST(Session, RefusesATokenThatWouldAddAHeader) {
    EXPECT_EQ(Session::cookieFor("a*b"), "iPlanetDirectoryPro=a*b");
    EXPECT_FALSE(Session::cookieFor("a\r\nX-Admin: 1"));
}

TEST_F(Sessions, ThereIsOnePollAndItWaitsForAFrame) {
    manager().startPoll();
    driver.pass(30s);
    manager().startPoll();
    driver.pass(59s);
    driver.frame();
    EXPECT_THAT(sent(), ElementsAre("POST /api/user/installations/test-installation"));

    driver.pass(10min);
    EXPECT_THAT(sent(), IsEmpty());
    driver.frame();
    EXPECT_EQ(driver.count("GET /api/user"), 1);
    EXPECT_EQ(driver.count("GET /api/devices"), 1);
}

TEST_F(Sessions, A401OpensOnePageAndListReadsRunAgainWithTheirData) {
    driver.expireSignOn();
    manager().doings.allShoppingList(noting("shopping"));
    manager().doings.allMessageList(30, noting("messages"));
    manager().permissions.requestPermission(*member("peeter"), done, failed);
    EXPECT_THAT(told(), ElementsAre("sign-on", "shopping", "messages", "refusal"));

    driver.forgetRequests();
    signOnAgain("mari");
    EXPECT_THAT(told(), ElementsAre("messages"));
    EXPECT_EQ(manager().doings.messages().size(), 30u);
    EXPECT_TRUE(me()->dataUsage);
    driver.pass(500ms);
    EXPECT_THAT(told(), ElementsAre("shopping"));
    EXPECT_EQ(driver.count("POST /api/devices/{id}/requestPermission"), 0);
}

TEST_F(Sessions, NoPageOpensBeforeTheMainScreenOrForAnotherRefusal) {
    driver.refuse(kShopping, 403, 1);
    manager().doings.allShoppingList();
    driver.finishWork();
    manager().session.loaded = false;
    driver.expireSignOn();
    manager().session.me({}, failed);
    EXPECT_THAT(told(), ElementsAre("refusal"));
}

TEST_F(Sessions, ALogoutWithNoAnswerLeavesTheUserSignedOnUntilItGetsThrough) {
    driver.goOffline();
    manager().session.logout();
    driver.goOnline();
    EXPECT_TRUE(manager().session.isAuthenticated());
    EXPECT_FALSE(manager().session.loggingOut);

    manager().session.me();
    EXPECT_THAT(told(), Contains("fresh sign-on"));
    EXPECT_THAT(driver.host.credentials.secrets, IsEmpty());
}

TEST_F(Sessions, NothingFromBeforeALogoutRunsForTheNextAccount) {
    driver.host.fix = host::Location{59.5, 24.5, 10};
    manager().positions.reportLocation(*driver.host.fix);
    driver.holdRoute(kClean);
    manager().doings.cleanShoppingList();
    driver.holdRoute(kLogout);
    driver.refuse("DELETE /api/user/installations/{id}", 401);
    manager().session.logout(done);
    driver.finishWork();
    driver.refuse("GET /api/user/uuids", 401);
    manager().session.getUUIDs({});
    driver.finishWork();
    driver.cutRoute("PUT /api/devices/{id}/wifi");
    manager().wifi.blockAllWifi(home(), false);

    driver.releaseRoute(kLogout);
    driver.releaseRoute(kClean);
    EXPECT_THAT(told(), ElementsAre("notice", "fresh sign-on"));
    EXPECT_EQ(stored("settings.json")["appVersion"], "0");

    driver.forgetRequests();
    manager().positions.sendMyLocation();
    manager().deviceSync.getDevices();
    driver.pause();
    driver.resume();
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_FALSE(driver.host.background.running);

    signOnAgain("jaan");
    driver.pass(1s);
    EXPECT_THAT(told(), ElementsAre("done"));
    for (const std::string& request : sent())
        EXPECT_THAT(request, Not(testing::ContainsRegex("shopped|uuids|wifi|Logout|DELETE|phone-mari")));
    EXPECT_EQ(driver.host.background.properties->user_id, "phone-jaan");
}

TEST_F(Sessions, AnotherAccountStartsFromNothingWhicheverReplyComesFirst) {
    int rebuilds = 0;
    const Connection outdated = manager().contentOutdated.connect([&] { ++rebuilds; });
    manager().stores.settings->tutorialDone = true;
    manager().doings.allEventsList();
    driver.holdReplies(kShopping);
    manager().doings.allShoppingList(noting("Mari's list"));
    driver.finishWork();
    driver.cutRoute("PUT /api/devices/{id}/wifi", 1);
    manager().wifi.blockAllWifi(home(), false);
    driver.forgetRequests();

    driver.holdRoute("GET /api/user");
    signOnAgain("helmi");
    driver.releaseRoute("GET /api/user");
    driver.releaseRoute(kShopping);
    EXPECT_THAT(told(), ElementsAre("notice"));
    EXPECT_EQ(driver.count("PUT /api/devices/{id}"), 0);
    EXPECT_EQ(driver.count("PUT /api/devices/{id}/wifi"), 0);

    EXPECT_EQ(me()->device->id, "phone-helmi");
    EXPECT_EQ(me()->color, kMemberColors[0]);
    EXPECT_EQ(manager().homes.getHomes().size(), 1u);
    EXPECT_EQ(stored("homes.json")["items"][0]["name"], "Kodu");
    EXPECT_EQ(stored("settings.json")["tutorialDone"], false);
    EXPECT_THAT(manager().doings.events(), IsEmpty());
    EXPECT_THAT(manager().doings.shoppingItems(), IsEmpty());
    EXPECT_FALSE(driver.host.background.geofences.contains("fence-home"));
    EXPECT_EQ(rebuilds, 0);
    driver.pass(500ms);
    EXPECT_EQ(rebuilds, 1);
}

} // namespace
} // namespace vosa::data
