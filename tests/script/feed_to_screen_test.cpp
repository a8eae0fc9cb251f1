#include "content/ads/ad_loader.h"
#include "content/ads/ad_player.h"
#include "content/packages/package_check.h"
#include "data/files/savecert.h"
#include "host/runtime.h"
#include "scene/frame_driver.h"
#include "scene/scene.h"
#include "script/runtime.h"
#include "support/online_driver.h"
#include "support/sample_files.h"

#include <fstream>

namespace vosa::script {
namespace {

using test::isColor;

// Half of the 480 by 854 splash picture; the script's positions count from here too, so a node at
// y = 200 is looked for at kCentre + {0, 200}.
constexpr Point kCentre{240, 427};
constexpr host::Rgba kSplash{0, 0, 255};
constexpr host::Rgba kGreen{0, 255, 0};
constexpr host::Rgba kRed{255, 0, 0};

// A package as its makers would write one: a module of its own that the main one requires while it builds, a picture,
// and a tap that tweens a field that the script added.
constexpr std::string_view kMain = R"(
return {new = function()
    local parts = require 'parts'
    local root = (require 'object').new('spring')
    root.taps = 0
    root:add((require 'rectangle').new(screenWidth, screenHeight, '#000000'))
    local leaf = root:add((require 'image').new('art/leaf.png'))
    leaf.scale.x, leaf.scale.y = 2, 2
    local badge = root:add(parts.badge())
    function root:relativePress(x, y)
        self.taps = self.taps + 1
        self.anim:animate(badge.position, {x = 100, time = 200})
    end
    return root
end}
)";

constexpr std::string_view kParts = R"(
return {badge = function()
    local badge = (require 'rectangle').new(40, 40, {1, 0, 0})
    badge.position.y = 200
    return badge
end}
)";

// Members are built in this order and destroyed in reverse, so the scripts go before the scene and
// the host runtime. The certificate file is saved in the constructor's body, once all of them
// exist.
struct Program {
    explicit Program(const host::HandOver& handOver) : runtime(handOver) { data::saveCertFile(); }

    host::Runtime runtime;
    scene::Scene scene;
    scene::FrameDriver frames{[] { return scene::make<scene::Node>("root"); }};
    Runtime scripts;
};

class FeedToScreen : public testing::Test {
protected:
    FeedToScreen() { driver.start(test::running<Program>); }

    void offer(const std::string& name, const std::string& bytes) const {
        const auto folder = driver.gateway().adsFolder();
        std::filesystem::create_directories(folder);
        // Binary mode keeps the bytes as they were hashed, and the temporary stream closes at the
        // end of the statement, so the file is complete on return.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    // The feed's one ad, with its files on the stand-in.
    std::string publish(const std::string& package) const {
        const std::string md5 = content::md5Hex(package);
        offer(md5 + ".zip", package);
        offer("spring.jpg",
              host::services().bitmaps.encode(test::plainPicture({480, 854}, kSplash), host::ImageFormat::jpg).value());
        // Doubled braces come out single, so the feed holds a literal {ads}, and only the two
        // empty pairs take the hash.
        offer("feed.json", fmt::format(R"([{{"id": 3, "name": "Spring", "md5": "{}", "zip": "{{ads}}/{}.zip",
                                              "splash": "{{ads}}/spring.jpg"}}])",
                                       md5, md5));
        return md5;
    }

    // Fetches the feed and shows its first ad.
    std::shared_ptr<content::AdPlayer> fetchAndShow() {
        // The listener refers to this local, so the loader is removed before the function returns.
        bool updated = false;
        const auto loader = driver.root().add<content::AdLoader>(
            content::AdLoader::Listener{.adsupdated = [&updated] { updated = true; }});
        driver.finishWork();
        EXPECT_TRUE(updated);
        const auto player =
            driver.root().add<content::AdPlayer>(content::AdItem::of(loader->adfeed().json.at(0)), [] {});
        loader->removeSelf();
        driver.frame();
        player->activate();
        driver.pass(content::AdPlayer::kStartDelay + content::AdPlayer::kSplashFade + 2 * test::Driver::kFrame);
        return player;
    }

    test::OnlineDriver driver;
};

TEST_F(FeedToScreen, APackageFromTheFeedRunsItsScriptAndShowsItsNodes) {
    const std::string md5 =
        publish(test::archiveOf({{"main.lua", kMain},
                                 {"parts.lua", kParts},
                                 {"art/leaf.png", test::pngOf(test::plainPicture({20, 20}, kGreen))}}));
    const auto player = fetchAndShow();
    EXPECT_EQ(driver.host.documents.read(md5 + ".zip").size(),
              std::filesystem::file_size(driver.gateway().adsFolder() / (md5 + ".zip")));

    // The leaf is 20 pixels wide at scale 2, so it reaches 20 from the centre: 15 is green only if
    // the scale took effect, and 25 is already background.
    EXPECT_THAT(driver.pixel(kCentre + Point{15, 15}), isColor(kGreen));
    EXPECT_THAT(driver.pixel(kCentre + Point{25, 0}), isColor({0, 0, 0}));
    EXPECT_THAT(driver.pixel(kCentre + Point{0, 200}), isColor(kRed));

    // This point is clear of the leaf and the badge. The tween it starts takes 200 ms, so after
    // 300 ms the badge spans x from 80 to 120 and has left x = 0.
    driver.tap(kCentre + Point{-150, -300});
    driver.pass(300ms);
    EXPECT_THAT(driver.pixel(kCentre + Point{0, 200}), isColor({0, 0, 0}));
    EXPECT_THAT(driver.pixel(kCentre + Point{100, 200}), isColor(kRed));
    if (const char* folder = std::getenv("VOSA_SNAPSHOTS"))
        driver.savePng(fmt::format("{}/script-feed-to-screen.png", folder));

    // Closing the ad takes the package's state with it.
    player->deactivate();
    driver.pass(content::AdPlayer::kSplashFade * 2);
    EXPECT_TRUE(player->ad().children().empty());
    EXPECT_THAT(driver.pixel(kCentre), isColor(kSplash, 8));
}

// A package that the feed names but that will not run shows nothing once the splash has gone.
TEST_F(FeedToScreen, APackageThatFailsShowsNothing) {
    driver.host.log.expectError("main.lua:1: broken");
    publish(test::archiveOf({{"main.lua", "return {new = function() error('broken') end}"}}));
    const auto player = fetchAndShow();
    // Asserted, not just expected, because the next line indexes the first child. That child
    // remains after the failure, but with nothing in it.
    ASSERT_EQ(player->ad().children().size(), 1u);
    EXPECT_TRUE(player->ad().children()[0]->children().empty());
    EXPECT_THAT(driver.pixel(kCentre), isColor({0, 0, 0}));
}

} // namespace
} // namespace vosa::script
