/*
 * Plays a stored ad on the test screen and judges it by pixel colours, script counts and log
 * lines. The splash is green and the package draws a red rectangle, so one pixel at the centre
 * tells which of them is showing. Activating the player starts a wait, after which the package is
 * built and the splash fades; closing or deactivating takes the content down again. The last two
 * tests begin at the feed, with the loader fetching what the player shows.
 */
#include "base/checked_build.h"
#include "content/ads/ad_loader.h"
#include "content/ads/ad_player.h"
#include "content/package_test.h"
#include "host/runtime.h"
#include "scene/asset_source.h"
#include "support/processor_time.h"
#include "widgets/controls/button.h"

namespace vosa::content {
namespace {

using testing::IsEmpty;

// The middle of the 480 by 854 splash picture.
constexpr Point kCentre{240, 427};
constexpr host::Rgba kSplash{0, 255, 0};
constexpr host::Rgba kPackage{255, 0, 0};

class AdPlayerTest : public PackageTest {
protected:
    // The splash must be stored under the package's digest before the player is made. stored()
    // returns a name that starts with that digest, hence the first 32 characters. The splash is a
    // JPEG, which doesn't keep colours exactly, so its checks allow a difference of 8.
    AdPlayerTest() {
        const std::string md5 = stored(packageOf("rectangle 255 0 0")).substr(0, 32);
        const auto splash =
            host::services().bitmaps.encode(test::plainPicture({480, 854}, kSplash), host::ImageFormat::jpg);
        driver.host.documents.write(md5 + ".jpg", splash.value());
        player = driver.root().add<AdPlayer>(AdItem{.name = "Spring", .md5 = md5}, [this] { ++closings; });
        driver.frame();
    }

    // The ad runs once the start's wait is over.
    void startAd() {
        // The extra frame carries the clock past the end of the wait, so the package is built on
        // return.
        player->activate();
        driver.pass(AdPlayer::kStartDelay + test::Driver::kFrame);
    }

    // The trails that the log has shown, each as the number of its points.
    std::vector<int> trails() const {
        std::vector<int> counts;
        for (const std::string& line : driver.host.log.lines()) {
            // The prefix is eight characters long with its tab. stoi reads the number after it and
            // stops at the first character that is no digit.
            if (line.starts_with("heatmap\t"))
                counts.push_back(std::stoi(line.substr(8)));
        }
        return counts;
    }

    std::shared_ptr<AdPlayer> player;
    int closings = 0;
};

TEST_F(AdPlayerTest, TheSplashGivesWayToThePackageAfterTheStartsWait) {
    EXPECT_EQ(player->identifier, "ad Spring");
    EXPECT_THAT(driver.pixel(kCentre), test::isColor(kSplash, 8));
    player->activate();
    // One frame short of the wait nothing may have run; the two frames that follow cross the
    // limit.
    driver.pass(AdPlayer::kStartDelay - test::Driver::kFrame);
    EXPECT_THAT(scripts.chunks, IsEmpty());

    driver.pass(test::Driver::kFrame * 2);
    EXPECT_EQ(scripts.chunks.size(), 1u);
    driver.pass(AdPlayer::kSplashFade);
    EXPECT_THAT(driver.pixel(kCentre), test::isColor(kPackage));
}

TEST_F(AdPlayerTest, TheCloseButtonTakesATapOnlyOnceItHasFadedIn) {
    startAd();
    // The tap lands 200 ms before the fade-in ends. The wait after it is twice the splash's fade,
    // long enough for a wrongly accepted tap to show up as a closing.
    driver.pass(AdPlayer::kButtonDelay + AdPlayer::kButtonFade - 200ms);
    driver.tap(player->backbutton());
    driver.pass(AdPlayer::kSplashFade * 2);
    EXPECT_EQ(closings, 0);

    driver.pass(200ms);
    EXPECT_THAT(driver.pixel(driver.centreOf(player->backbutton())), testing::Not(test::isColor(kPackage, 40)));
    driver.tap(player->backbutton());
    // The closing is reported only after the splash has faded back in, not at the tap itself.
    EXPECT_EQ(closings, 0);
    driver.pass(AdPlayer::kSplashFade);
    EXPECT_EQ(closings, 1);
    // Closing leaves nothing of the ad behind: its children are gone, its script is closed and its
    // zip file is no longer the source of assets.
    EXPECT_THAT(player->ad().children(), IsEmpty());
    EXPECT_EQ(*scripts.closed, 1);
    EXPECT_FALSE(scene::AssetScope::zipfile());
    EXPECT_THAT(driver.pixel(kCentre), test::isColor(kSplash, 8));
}

TEST_F(AdPlayerTest, EachStartBuildsTheAdAnewAndAStopDuringTheWaitBuildsNone) {
    player->activate();
    driver.pass(AdPlayer::kStartDelay / 2);
    player->deactivate();
    // The full wait would have ended by now if deactivate() had not cancelled it.
    driver.pass(1s);
    EXPECT_THAT(scripts.chunks, IsEmpty());

    for (int start = 1; start <= 2; ++start) {
        startAd();
        // The count of chunks grows with each start, so the second run executes the package again
        // instead of reusing the first.
        EXPECT_EQ(scripts.chunks.size(), static_cast<std::size_t>(start));
        EXPECT_TRUE(player->ad().active);
        player->deactivate();
        driver.pass(AdPlayer::kSplashFade + test::Driver::kFrame);
        EXPECT_THAT(player->ad().children(), IsEmpty());
        EXPECT_TRUE(player->fboUpdatesDisabled);
    }
    // One for each of the two real starts; the one stopped during its wait had no script to close.
    EXPECT_EQ(*scripts.closed, 2);
}

TEST_F(AdPlayerTest, AGestureOnARunningAdLeavesATrailOfAtMost54Points) {
    // The ad hasn't been activated yet, so this touch must leave no trail and take no pointers.
    driver.hold(kCentre, 300ms);
    EXPECT_THAT(trails(), IsEmpty());
    EXPECT_FALSE(driver.host.log.contains("stealPointers\tad Spring"));

    // A finger held still is sampled where it was pressed, every 100 ms, as the drags of each frame have it.
    startAd();
    driver.hold(kCentre + Point{10, 20}, 300ms);
    EXPECT_THAT(trails(), testing::ElementsAre(5));
    // The line after the heatmap line holds the trail as a list of points: x and y measured from
    // the centre, then a time in milliseconds.
    const auto held = data::parseJson(driver.host.log.lines().back());
    for (const auto& point : held) {
        EXPECT_EQ(point[0], 10);
        EXPECT_EQ(point[1], 20);
    }
    EXPECT_GE(held[1][2].get<int>() - held[0][2].get<int>(), 100);

    // Six seconds at one point every 100 ms would give about 60 points, which is more than a trail
    // may hold.
    driver.drag(kCentre, kCentre + Point{0, 300}, 6s);
    EXPECT_THAT(trails(), testing::ElementsAre(5, 54));

    const auto trail = data::parseJson(driver.host.log.lines().back());
    EXPECT_EQ(trail.size(), 54u);
    EXPECT_EQ(trail.front()[0], 0);
    EXPECT_EQ(trail.front()[1], 0);
    // The trail ends where the finger was lifted, 300 below the centre, even though it is full.
    EXPECT_EQ(trail.back()[1], 300);
    // The last point is left out, since it may follow the one before it sooner than 100 ms.
    for (std::size_t i = 1; i + 1 < trail.size(); ++i)
        EXPECT_GE(trail[i][2].get<int>() - trail[i - 1][2].get<int>(), 100) << i;
}

TEST_F(AdPlayerTest, ItDrawsItsContentDirectlyOnlyWhileItFillsTheScreenUnmoved) {
    EXPECT_TRUE(player->dobypassFbo);
    player->position.x = 100;
    driver.frame();
    EXPECT_FALSE(player->dobypassFbo);
    // Moved by 100, the player still covers x = 350 but no longer x = 60, where the black
    // background shows.
    EXPECT_THAT(driver.pixel(kCentre + Point{110, 0}), test::isColor(kSplash, 8));
    EXPECT_THAT(driver.pixel({60, 427}), test::isColor({0, 0, 0}));

    player->position.x = 0;
    driver.frame();
    EXPECT_TRUE(player->dobypassFbo);
    // Once at the beginning and once on the return to 0, with a single stop between them.
    EXPECT_EQ(driver.host.log.count("do bypass"), 2);
    EXPECT_EQ(driver.host.log.count("stop bypass"), 1);
}

// Uses the plain package fixture, so no player or stored file exists beforehand; what is shown
// must have come through the feed.
TEST_F(PackageTest, AnAdGoesFromTheFeedToTheScreen) {
    const std::string package = packageOf("rectangle 255 0 0");
    const std::string zip = offered(package);
    const std::string splash = offered("spring.jpg", test::pngOf(test::plainPicture({480, 854}, {0, 0, 255})));
    offered(
        "feed.json",
        data::Json::array({{{"name", "Spring"}, {"md5", md5Hex(package)}, {"zip", zip}, {"splash", splash}}}).dump());

    std::shared_ptr<AdPlayer> player;
    driver.root().add<AdLoader>(AdLoader::Listener{.adsupdated = [&] {
        const auto* loader = dynamic_cast<AdLoader*>(driver.find("AdLoader"));
        // The player can be made here because "updated" comes after the downloads, when the files
        // it needs are stored.
        player = driver.root().add<AdPlayer>(AdItem::of(loader->adfeeds().front().json.at(0)), [] {});
    }});
    driver.finishWork();
    ASSERT_TRUE(player);
    EXPECT_THAT(driver.pixel(kCentre), test::isColor({0, 0, 255}, 8));

    player->activate();
    driver.pass(AdPlayer::kStartDelay + AdPlayer::kSplashFade + 100ms);
    EXPECT_THAT(driver.pixel(kCentre), test::isColor(kPackage));
}

// A splash larger than any picture may be is refused by its size before it is decoded: the ad is built, shown and run
// at once all the same.
TEST_F(PackageTest, ASplashTooLargeIsRefusedBeforeItIsDecoded) {
    const std::string package = packageOf("rectangle 255 0 0");
    const std::string zip = offered(package);
    // A single colour packs into a small PNG, but decoded at four bytes a pixel it would take 64
    // MiB.
    const std::string splash = offered("huge.png", test::pngOf(test::plainPicture({4096, 4096}, {0, 0, 255})));
    offered("feed.json",
            data::Json::array({{{"name", "Huge"}, {"md5", md5Hex(package)}, {"zip", zip}, {"splash", splash}}}).dump());
    std::optional<AdItem> item;
    driver.root().add<AdLoader>(AdLoader::Listener{.adsupdated = [&] {
        const auto* loader = dynamic_cast<AdLoader*>(driver.find("AdLoader"));
        item = AdItem::of(loader->adfeeds().front().json.at(0));
    }});
    driver.finishWork();
    ASSERT_TRUE(item);

    // A first player makes what every player shares, such as its close button's picture; the second is timed.
    driver.host.log.expectError("image bitmap larger than allowed: 4096x4096");
    driver.root().add<AdPlayer>(*item, [] {})->removeSelf();
    driver.frame();
    const auto start = test::processorTime();
    const auto player = driver.root().add<AdPlayer>(*item, [] {});
    driver.frame();
    // The limit is stretched by kCheckedSlowdown, so that builds with extra checks get more time.
    EXPECT_LT(test::processorTime() - start, kCheckedSlowdown * 100ms);
    player->activate();
    driver.pass(AdPlayer::kStartDelay + AdPlayer::kSplashFade + 100ms);
    // A refused splash doesn't hold up the ad: the package is on screen after the usual wait and
    // fade.
    EXPECT_THAT(driver.pixel(kCentre), test::isColor(kPackage));
}

} // namespace
} // namespace vosa::content
