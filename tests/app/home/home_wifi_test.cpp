/*
 * Plays through the Wi-Fi list of a home: the search that fills it, the switches of the whole
 * network and of single stations, owners and names. The tab first refreshes the stored Wi-Fi and
 * then searches by asking every two seconds, until a usable answer or a refusal comes or its time
 * is up. Tests steer this by holding, refusing or replacing the answers of a route, and by moving
 * the app's time on. They have to wait for the rows before touching them.
 */
#include "app/home/home_driver.h"
#include "app/views/common/rights_gate.h"
#include "app/views/home/wifi_row.h"
#include "widgets/controls/loading.h"

namespace vosa::test {
namespace {

constexpr const char* kFetch = "GET /api/devices/{id}/wifi";
constexpr const char* kSwitchAll = "PUT /api/devices/{id}/wifi";
constexpr const char* kBlock = "PUT /api/devices/{id}/wifi/blockMacAddresses";

void awaitRows(HomeDriver& driver) {
    // The switch for the whole network is a row as well, so a row alone does not show that the
    // search is over. The loading sign must have gone too.
    driver.passUntil([&] { return !driver.all<app::WifiRow>().empty() && driver.all<widgets::Loading>().empty(); });
}

void openWifi(HomeDriver& driver) {
    driver.open("Home", "internet");
    awaitRows(driver);
}

// Needs the home's Wi-Fi to have been read, since it goes straight through the stored record.
data::Station& station(std::size_t index) {
    return *HomeDriver::home().wifi->stations->at(index);
}

TEST(HomeWifi, OffAndOnAgainLeavesABlockedStationBlocked) {
    HomeDriver driver;
    openWifi(driver);
    driver.snapshot("wifi");
    const std::string& whole = texts().homewifi.wholewifi;
    driver.flip(whole);
    EXPECT_EQ(driver.lastBody(kSwitchAll)["state"], false);
    EXPECT_FALSE(driver.isOn("Mari's laptop"));
    // Switching the network off shows each station as off but leaves its stored status alone. That
    // is how the laptop comes back on while the game console, blocked from the start, stays off.
    EXPECT_EQ(station(0).status, true);

    driver.flip(whole);
    EXPECT_TRUE(driver.isOn("Mari's laptop"));
    EXPECT_FALSE(driver.isOn("Game console"));

    // The refusal meets the third switching, off again, so everything is expected to return to on.
    driver.refuse(kSwitchAll);
    driver.flip(whole);
    EXPECT_EQ(driver.count(kSwitchAll), 3);
    EXPECT_TRUE(driver.isOn(whole));
    EXPECT_TRUE(driver.isOn("Mari's laptop"));
    EXPECT_EQ(HomeDriver::home().wifi->config->enabled, true);
}

TEST(HomeWifi, TheListWaitsForABlockAndARefusedOneGoesBack) {
    HomeDriver driver;
    openWifi(driver);
    // Keeps the answer back, so that the state between the tap and the reply can be looked at.
    driver.holdRoute(kBlock);
    driver.flip("Jaan's phone");
    EXPECT_TRUE(driver.sees(texts().waitingforanswer));
    // While the block is on its way, a second switch does nothing. Nor is it queued: the body
    // checked below holds just the address of Jaan's phone.
    driver.flip("Mari's laptop");
    EXPECT_TRUE(driver.isOn("Mari's laptop"));
    driver.releaseRoute(kBlock);
    awaitRows(driver);
    EXPECT_EQ(driver.lastBody(kBlock), nlohmann::json::array({"02:00:00:00:01:02"}));
    EXPECT_EQ(HomeDriver::member("phone-jaan").wifidevices->at(0)->status, false);

    driver.refuse(kBlock);
    driver.flip("Mari's laptop");
    EXPECT_EQ(driver.count(kBlock), 2);
    EXPECT_TRUE(driver.isOn("Mari's laptop"));
    EXPECT_EQ(station(0).status, true);
}

TEST(HomeWifi, AFaceGivesAStationToAMemberOrTakesItAway) {
    HomeDriver driver;
    openWifi(driver);
    driver.tapRow("Jaan's phone");
    driver.tap(driver.get("owner Liis"));
    driver.snapshot("wifi-owners");
    EXPECT_EQ(driver.lastBody("PUT /api/lanHosts/host-2")["deviceId"], "phone-liis");
    EXPECT_TRUE(HomeDriver::member("phone-jaan").wifidevices->empty());
    EXPECT_EQ(HomeDriver::member("phone-liis").wifidevices->size(), 3u);

    // A tap on the face that already owns the station takes it away again. It then belongs to the
    // home, so the router's id is sent in place of a member's.
    driver.tap(driver.get("owner Liis"));
    EXPECT_EQ(driver.lastBody("PUT /api/lanHosts/host-2")["deviceId"], "router-home-0001");
    EXPECT_EQ(HomeDriver::member("phone-liis").wifidevices->size(), 2u);
}

TEST(HomeWifi, WithControlAStationIsRenamedButNotBlocked) {
    HomeDriver driver({.level = "control", .language = "rus"});
    openWifi(driver);
    // A station without a name goes by its address, which is why the row is found by it.
    driver.flip("02:00:00:00:01:07");
    EXPECT_EQ(driver.count(kBlock), 0);

    driver.holdRow("02:00:00:00:01:07");
    driver.type("Очень длинное имя для старого планшета на кухне у окна");
    driver.pass(1s);
    driver.snapshot("wifi-renaming");
    driver.type("\n");
    // Of the 54 characters typed, the 49 up to this word are sent. The station has no host record
    // yet, so the name goes by POST, without an id in the path.
    EXPECT_EQ(driver.lastBody("POST /api/lanHosts")["name"], "Очень длинное имя для старого планшета на кухне у");
    driver.pass(1s);
    driver.snapshot("wifi-control");
}

TEST(HomeWifi, TheSearchAsksAgainAfterAnUnusableReply) {
    HomeDriver driver;
    driver.openCard("Home");
    // Opening the card may have caused requests of its own. Forgetting them makes the counts start
    // with the tab.
    driver.forgetRequests();
    // The first unusable reply goes to the refresh and the second to the search's first request.
    // The search's second request then gets the real list.
    driver.answer(kFetch, 200, "<html>", 2);
    driver.openTab("internet");
    EXPECT_TRUE(driver.sees(texts().searching));
    awaitRows(driver);
    EXPECT_EQ(driver.count(kFetch), 3) << "the refresh, and two of the search";
    EXPECT_THAT(driver.host.analytics.timings, testing::Contains("Fetch|0|main.home.internet|Wifi list").Times(1));
}

// An unusable reply that comes late, shortly before the time limit, schedules one more request: it is not sent, since
// the search has ended when it is due.
TEST(HomeWifi, NoRequestLeavesOnceTheSearchHasRunOut) {
    HomeDriver driver;
    driver.openCard("Home");
    driver.forgetRequests();
    driver.answer(kFetch, 200, "<html>");
    driver.openTab("internet");
    // The refresh, and a request of the search every two seconds, up to the one at 26 s.
    driver.passUntil([&] { return driver.count(kFetch) == 14; });
    driver.releaseRoute(kFetch);
    // Takes hold of the request due at 28 s, and of that one alone. Without the hold its reply
    // would come at once, and the next request would be due at 30 s instead of 31 s.
    driver.traffic().inject(kFetch, {.hold = true, .answer = gateway::Reply{200, "<html>"}, .times = 1});
    driver.pass(3s);
    ASSERT_EQ(driver.count(kFetch), 15);
    driver.releaseRoute(kFetch); // answered at 29 s, which would send the next at 31 s
    awaitRows(driver);
    driver.pass(3s); // to past 32 s after the page was built
    EXPECT_EQ(driver.count(kFetch), 15);
}

// A refusal, or any other answer that holds no Wi-Fi, is an answer: the rows show what is stored.
TEST(HomeWifi, ARefusedReadEndsTheSearchAtOnceWithTheStoredStations) {
    for (const auto& [status, body] : {std::pair(503, "<html>"), std::pair(200, R"({"message": "router asleep"})"),
                                       std::pair(200, "5"), std::pair(200, "[1]")}) {
        HomeDriver driver;
        // Stores the stations beforehand, so that the rows have something to show when the tab's
        // own reads bring nothing.
        driver.readWifi();
        driver.openCard("Home");
        driver.forgetRequests();
        driver.answer(kFetch, status, body);
        driver.openTab("internet");
        driver.pass(1500ms); // past the search's first request
        EXPECT_TRUE(driver.all<widgets::Loading>().empty()) << status;
        // One row for the whole network and one for each stored station.
        EXPECT_EQ(driver.all<app::WifiRow>().size(), 1 + HomeDriver::home().wifi->stations->size()) << status;
        EXPECT_EQ(driver.count(kFetch), 2) << "the refresh, and one of the search";
        EXPECT_THAT(driver.host.analytics.timings, testing::Contains("Fetch|0|main.home.internet|Wifi list"));
        driver.snapshot(fmt::format("home-wifi-refused-{}", status));
    }
}

TEST(HomeWifi, WithReadTheSearchRunsOutBehindTheGate) {
    HomeDriver driver;
    driver.open("Granny's", "internet");
    EXPECT_EQ(driver.all<app::RightsGate>().size(), 1u);
    // Moves the clock on by the length of the search, which ends it although no request was sent.
    driver.host.advanceClock(30s);
    awaitRows(driver);
    EXPECT_EQ(driver.all<app::WifiRow>().size(), 1u);
    EXPECT_TRUE(driver.all<app::AccessSwitch>().empty());
    EXPECT_EQ(driver.count("GET /api/devices/router-granny-0002/wifi"), 0);
}

} // namespace
} // namespace vosa::test
