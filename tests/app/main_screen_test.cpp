#include "app/app_driver.h"
#include "app/main_screen/magazine.h"

namespace vosa::test {
namespace {

using testing::Contains;
using testing::Not;

std::vector<std::string> cardNames(const AppDriver& driver) {
    std::vector<std::string> names;
    for (const auto& card : driver.all<app::ZoomPager>().at(0)->pages())
        names.push_back(card->record.name);
    return names;
}

bool asksForSignOn(AppDriver& driver) {
    return driver.passUntil([&] { return driver.host.authenticators && driver.host.authenticators->open; }, 5s);
}

TEST(MainScreen, BackClosesTheTabThenTheCardThenRewindsTheRowAndOnlyThenExits) {
    AppDriver driver;
    driver.startSignedIn();
    driver.snapshot("main");
    driver.openCard("doings");
    driver.snapshot("card-doings");
    driver.openTab("iq");
    EXPECT_EQ(driver.whereabouts(), "doings/iq");

    for (const char* expected : {"doings", "", ""}) {
        driver.goBack();
        EXPECT_EQ(driver.whereabouts(), expected);
        EXPECT_FALSE(driver.host.sys.exited);
    }
    driver.back();
    EXPECT_TRUE(driver.host.sys.exited);
}

TEST(MainScreen, CardsSlideAndArePulledOpenAndShut) {
    AppDriver driver;
    driver.startSignedIn({.language = "rus"});
    const widgets::Carousel& row = driver.the<app::ZoomPager>().row();
    const int first = row.selected();
    driver.drag({420, 700}, {40, 700});
    driver.pass(1s);
    EXPECT_GT(row.selected(), first);
    driver.snapshot("main-slid");

    driver.drag({240, 700}, {240, 100});
    driver.pass(2s);
    EXPECT_EQ(driver.whereabouts(), "user");
    driver.snapshot("card-member");
    driver.drag({240, 40}, {240, 800});
    driver.pass(2s);
    EXPECT_EQ(driver.whereabouts(), "");

    for (const std::string card : {"home", "settings"}) {
        driver.openCard(card);
        driver.snapshot("card-" + card);
        driver.goBack();
    }
    driver.snapshot("main-end");
    driver.settle();
    const int frames = driver.frameCount();
    driver.pass(5s);
    EXPECT_EQ(driver.frameCount(), frames);
}

TEST(MainScreen, AReturningUserNeedsNoNetwork) {
    AppDriver driver;
    driver.startSignedIn();
    const auto cards = cardNames(driver);
    ASSERT_THAT(cards, Contains("Jaan"));
    driver.pause();
    driver.stop();

    driver.holdRoute({});
    driver.launch();
    EXPECT_EQ(cardNames(driver), cards);
}

TEST(MainScreen, TheNoticeOfNoConnectionGoesWhenATryGetsThrough) {
    AppDriver driver;
    driver.startSignedIn();
    driver.goOffline();
    data::manager().session.me();
    const std::string notice = widgets::plainText(texts().net_error);
    ASSERT_TRUE(driver.passUntil([&] { return driver.sees(notice); }, 90s));
    driver.pass(1s);
    driver.snapshot("offline");

    driver.goOnline();
    driver.tapText(utf8::uppercase(widgets::plainText(texts().newrequest)));
    driver.pass(1s);
    EXPECT_FALSE(driver.sees(notice));
}

TEST(MainScreen, AnExpiredCookieLeadsToTheSignOnAndTheCallIsMadeAgain) {
    AppDriver driver;
    driver.startSignedIn();
    driver.expireSignOn();
    bool listed = false;
    data::manager().doings.allShoppingList([&] { listed = true; });
    ASSERT_TRUE(asksForSignOn(driver));
    listed = false;

    driver.signOn("mari", "mari");
    driver.pass(2s);
    EXPECT_TRUE(listed);
    EXPECT_EQ(driver.find("authPage"), nullptr);
    EXPECT_THAT(cardNames(driver), Contains("Jaan"));
}

TEST(MainScreen, SigningOnAsSomebodyElseShowsTheirFamily) {
    AppDriver driver;
    driver.startSignedIn();
    driver.expireSignOn();
    data::manager().session.me();
    ASSERT_TRUE(asksForSignOn(driver));
    driver.signOn("jaan", "mari");
    driver.pass(4s);
    driver.goBack(); // out of the tutorial, which they have not seen

    EXPECT_EQ(driver.all<app::Magazine>().size(), 1u);
    EXPECT_THAT(cardNames(driver), testing::AllOf(Contains("Mari"), Not(Contains("Jaan"))));
}

TEST(MainScreen, APushThatOpensTheAppOpensItsTab) {
    AppDriver driver;
    driver.startSignedIn();
    driver.pause();
    driver.host.push.openedBy = R"({"alert": "Milk", "push_hash": "1", "details": {"view": {"type": "shopping"}}})";
    driver.resume();
    EXPECT_TRUE(driver.passUntil([&] { return driver.whereabouts() == "doings/shopping"; }, 10s));
}

} // namespace

} // namespace vosa::test
