/*
 * Checks the loaders that build a screen on demand, and the cached picture one of them can show in
 * its place. The fixture's factory makes a Screen that writes its building and its switches
 * between live and cached into a shared list, and the tests compare that list in order. A loader
 * builds on load_content, drops its content on unload_content and builds a new screen on the next
 * load.
 */
#include "scene/rectangle.h"
#include "support/driver.h"
#include "widgets/containers/lazyrequire.h"
#include "widgets/containers/lazyrequire2.h"
#include "widgets/containers/scrollable.h"

namespace vosa::widgets {
namespace {

using test::isColor;
using testing::ElementsAre;

using Events = std::vector<std::string>;

constexpr Point kMiddle{240, 427};
constexpr Color kRed = rgb(0xFF0000);

struct Screen final : scene::Rectangle, ScreenHooks {
    explicit Screen(Events& events) : Rectangle({300, 200}, kWhite), events(events) { events.push_back("built"); }

    void bypassStarted() override { events.push_back("live"); }
    void bypassEnded() override { events.push_back("cached"); }

    Events& events;
};

struct LazyLoaderTest : testing::Test {
    // Declared before driver so that the list outlives the screens in its tree, which hold a
    // reference to it.
    Events events;
    LazyLoader::Factory factory = [this] { return scene::make<Screen>(events); };
    test::Driver driver;
};

TEST_F(LazyLoaderTest, ShowsACachedPictureUntilItIsExactlyCentred) {
    const auto page = driver.root().add<Scrollable>("page");
    const auto loader = page->add<LazyRequire2>("screen", factory);
    loader->useCache = true;
    // The smallest shift off the centre is enough to keep the picture in use instead of the live
    // screen.
    loader->position.y = 0.01;
    driver.pass(100ms);
    auto& screen = static_cast<Screen&>(*loader->content);
    screen.color = kRed;
    host::requestRepaint();
    driver.frame();
    driver.frame();
    // The screen is red already, but the picture was taken while it was white and is renewed only
    // after some time.
    EXPECT_THAT(driver.pixel(kMiddle), isColor(kWhite));
    driver.pass(500ms);
    EXPECT_THAT(driver.pixel(kMiddle), isColor(kRed));

    loader->position.y = 0;
    // Being centred is not enough: the loader must also be allowed to go live.
    loader->allowBypass = false;
    driver.frame();
    EXPECT_THAT(events, ElementsAre("built"));
    loader->allowBypass = true;
    screen.color = kWhite;
    driver.frame();
    EXPECT_THAT(driver.pixel(kMiddle), isColor(kWhite));
    loader->position.y = 5;
    driver.pass(100ms);
    EXPECT_THAT(events, ElementsAre("built", "live", "cached"));
}

TEST_F(LazyLoaderTest, BuildsOneFreshScreenForEachLoadAndLetsTheOldOneGo) {
    const auto cached = scene::make<LazyRequire2>("screen", factory);
    cached->useCache = true;
    const auto plain = scene::make<LazyRequire>(factory);
    const std::shared_ptr<LazyLoader> loaders[] = {cached, scene::make<LazyRequire2>("screen", factory), plain};
    for (const auto& loader : loaders) {
        events.clear();
        driver.root().add(loader)->loadlistener = [this] { events.push_back("loaded"); };
        loader->load_content();
        // A second load while loaded builds nothing and does not call the listener again.
        loader->load_content();
        // Weak, because a shared pointer here would itself keep the old screen alive.
        const Weak<scene::Node> old = loader->content;
        loader->unload_content();
        EXPECT_FALSE(loader->loaded);
        loader->load_content();
        driver.frame();
        EXPECT_FALSE(old);
        EXPECT_EQ(loader->children().size(), 1);
        EXPECT_THAT(events, ElementsAre("built", "loaded", "built", "loaded"));
    }
    EXPECT_EQ(Size(plain->size), (Size{300, 200}));
}

TEST_F(LazyLoaderTest, AScreenThatCannotBeBuiltLeavesAnEmptyNode) {
    driver.host.log.expectError("CONTENT ERROR");
    const auto loader = driver.root().add<LazyRequire2>("screen", [] { return nullptr; });
    loader->load_content();
    // A failed build counts as loaded, with a placeholder node as the content.
    EXPECT_TRUE(loader->loaded);
    EXPECT_NE(driver.find("EMPTY CONTENT"), nullptr);
}

} // namespace

} // namespace vosa::widgets
