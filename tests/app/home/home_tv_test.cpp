/*
 * Plays through the television tab of a home: changing, locking and renaming, and the gate that
 * covers the tab without enough rights. A test opens a box, touches rows or the panel of what is
 * playing, then compares the requests the gateway counted with the screen and the stored records.
 * The app shows a change before the answer is in, so refusals are set up ahead of the touch and
 * the old state is expected back.
 */
#include "app/home/home_driver.h"
#include "app/views/home/box_row.h"

namespace vosa::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// The braces match any box and channel, so a count of these adds up the requests for all of them.
constexpr const char* kChange = "PUT /api/iptv/{box}/channels/{id}/change";
constexpr const char* kLock = "PUT /api/iptv/{box}/channels/{id}/lock";

// The stored record and not what the screen shows, so that a test can tell whether both were put
// back.
data::SetTopBox& livingRoom() {
    return *data::findItem(*HomeDriver::home().tvs, data::Id("box-living-room"));
}

// Throws when no panel is shown, so a box has to be open.
std::string playing(HomeDriver& driver) {
    return *driver.the<app::NowWatching>().current->channelName;
}

void openLivingRoom(HomeDriver& driver) {
    driver.open("Home", "tv");
    driver.tapRow("Living room");
}

TEST(HomeTv, ATapChangesTheChannelAndARefusalChangesItBack) {
    HomeDriver driver;
    openLivingRoom(driver);
    EXPECT_EQ(playing(driver), "Kalda One");
    EXPECT_TRUE(driver.passUntil([&] { return driver.find("channel logo") != nullptr; }));
    driver.snapshot("tv-open");

    driver.tapRow("Kalda Two");
    EXPECT_EQ(driver.count("PUT /api/iptv/box-living-room/channels/2/change"), 1);
    EXPECT_EQ(playing(driver), "Kalda Two");
    // tapRow lets 350 ms pass, so this tap comes within a second of the change before it. It is
    // turned down with an 80 ms vibration, and no request leaves.
    driver.tapRow("News 24");
    EXPECT_THAT(driver.host.vibrations, ElementsAre(80ms)) << "too soon";
    EXPECT_EQ(driver.count(kChange), 1);

    // Lets the pause between two changes run out. Otherwise the next tap would be turned down in
    // the app and the gateway would have nothing to refuse.
    driver.pass(1s);
    driver.refuse(kChange);
    driver.tapRow("News 24");
    EXPECT_EQ(driver.count(kChange), 2);
    EXPECT_EQ(playing(driver), "Kalda Two");
    EXPECT_EQ(livingRoom().current->channelName, "Kalda Two");
}

TEST(HomeTv, TheRowAndThePanelShareALockWhichARefusalTakesBack) {
    HomeDriver driver;
    openLivingRoom(driver);
    // Holding the right end of a row locks its channel, while a tap on the row changes to it.
    driver.hold(driver.endOfRow("Kalda One"), 600ms);
    EXPECT_EQ(driver.count("PUT /api/iptv/box-living-room/channels/1/lock"), 1);
    EXPECT_TRUE(driver.get("panel padlock").visible);
    driver.tapRow("Kalda One");
    EXPECT_EQ(driver.count(kChange), 0);
    driver.snapshot("tv-locked");

    driver.hold(driver.get("panel padlock"), 600ms);
    EXPECT_EQ(driver.count("PUT /api/iptv/box-living-room/channels/1/unlock"), 1);
    EXPECT_EQ(livingRoom().channels->front()->locked, false);

    driver.refuse(kLock);
    driver.hold(driver.get("panel padlock"), 800ms);
    // Two locks, the first one and the refused one. The unlock between them goes to a route of its
    // own and is not counted here.
    EXPECT_EQ(driver.count(kLock), 2);
    EXPECT_FALSE(driver.get("panel padlock").visible);
    EXPECT_EQ(livingRoom().channels->front()->locked, false);
}

TEST(HomeTv, WithControlChannelsChangeButDoNotLock) {
    HomeDriver driver({.level = "control"});
    openLivingRoom(driver);
    driver.hold(driver.endOfRow("Kalda Two"), 600ms);
    driver.hold(driver.get("panel padlock"), 800ms);
    driver.tapRow("Kalda Two");
    EXPECT_EQ(driver.count(kLock), 0);
    EXPECT_EQ(driver.count(kChange), 1);
}

TEST(HomeTv, ThePanelStaysUnderTheHeaderAndCoversTheChannels) {
    HomeDriver driver({.language = "rus"});
    openLivingRoom(driver);
    driver.drag({200, 800}, {200, 400});
    driver.pass(600ms);
    auto& panel = *driver.all<app::NowWatching>().at(0);
    // The header takes the top 120 and the panel is 165 high, so its centre lies at 202.5 when it
    // is pinned right below the header.
    EXPECT_NEAR(driver.depthOf(panel), 120 + 165 / 2.0, 0.01);
    driver.snapshot("tv-pinned");

    // The points run down the column where rows take a hold for the lock, across the header and
    // the panel. A touch that fell through to a channel scrolled beneath them would show up as a
    // request.
    for (const double y : {110, 140, 180, 220, 260})
        driver.hold(Point{423, y}, 600ms);
    driver.tap(Point{200, 200});
    EXPECT_EQ(driver.count(kLock) + driver.count(kChange), 0);
}

TEST(HomeTv, ABoxWithoutAListLocksItsOwnCopiesAndAnOldOneOnlySaysSo) {
    HomeDriver driver;
    driver.openCard("Home");
    // Both records are altered before the tab is opened: the bedroom box becomes an old one, and
    // the living room loses its list of channels.
    const auto bedroom = data::findItem(*HomeDriver::home().tvs, data::Id("box-bedroom"));
    bedroom->permission->name = "AMINO";
    livingRoom().channels.reset();
    driver.openTab("tv");
    driver.tapRow("Bedroom");
    EXPECT_TRUE(driver.sees(texts().hometv.amino));
    EXPECT_TRUE(driver.all<app::ChannelRow>().empty());

    driver.tapRow("Living room");
    EXPECT_FALSE(driver.sees(texts().hometv.amino));
    driver.hold(driver.endOfRow("Kalda Two"), 600ms);
    EXPECT_EQ(driver.count(kLock), 1);
    // The lock went to the box's own copy of the channel. The manager's list, from which a box
    // without a list is filled, has to stay as it was.
    EXPECT_EQ(data::manager().tv.getChannels().at(1)->locked, false);
}

TEST(HomeTv, TheOpenBoxIsAskedOnceWhatIsOn) {
    HomeDriver driver;
    openLivingRoom(driver);
    driver.answer("GET /api/iptv/{box}/channels/current", 200, R"({"channelId": "3", "tvShows": []})");
    // Long enough for a repeated request to show up in the count.
    driver.pass(10s);
    EXPECT_EQ(driver.count("GET /api/iptv/box-living-room/channels/current"), 1);
    EXPECT_TRUE(driver.sees(texts().hometv.noCurrent));
}

TEST(HomeTv, ALongPressRenamesAndEndsTheOtherRenaming) {
    HomeDriver driver({.language = "rus"});
    driver.open("Home", "tv");
    driver.holdRow("Living room");
    driver.type(" Большой телевизор в гостиной у окна ");
    // No newline was typed, so it is this hold that ends the first renaming and sends the name,
    // with the blanks at its ends cut off.
    driver.holdRow("Bedroom");
    EXPECT_EQ(driver.lastBody("PUT /api/devices/box-living-room")["name"], "Большой телевизор в гостиной у окна");
    EXPECT_TRUE(driver.all<app::ChannelRow>().empty());
    driver.snapshot("tv-renaming");
    driver.type("Attic\n");
    EXPECT_EQ(driver.lastBody("PUT /api/devices/box-bedroom")["name"], "Attic");
}

TEST(HomeGate, ItTakesEveryTouchAndOffersARefusedRequestAgain) {
    constexpr const char* kRequest = "POST /api/products/line-granny-0002/requestPermission";
    HomeDriver driver;
    driver.open("Granny's", "tv");
    driver.snapshot("tv-gate");
    driver.hold(Point{120, 165}, 600ms);
    EXPECT_TRUE(driver.host.vibrations.empty());

    const auto ask = [&] {
        driver.tapRound(texts().newrequest + " button");
        driver.pass(600ms);
    };
    // Refuses one request and lets the next through, so the three asks give a refusal, a success
    // and one that sends nothing: two requests in all.
    driver.refuse(kRequest, 403, 1);
    ask();
    EXPECT_TRUE(driver.sees(widgets::plainText(texts().alerts.insufficentrights)));
    ask();
    EXPECT_TRUE(driver.sees(widgets::plainText(texts().alerts.rightssent)));
    ask();
    EXPECT_EQ(driver.count(kRequest), 2);
    EXPECT_THAT(driver.host.analytics.events, Contains(HasSubstr("main.home.tv|Ask for permission")));

    driver.tapRound(texts().back + " button");
    driver.pass(2s);
    // Back has closed the tab but left the card open, hence a type without an icon.
    EXPECT_EQ(driver.whereabouts(), "home");
}

} // namespace
} // namespace vosa::test
