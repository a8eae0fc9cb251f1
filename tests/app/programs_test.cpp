/*
 * Starts the app's programs by name on a simulated host and checks what they draw, log and leave
 * on disk. Tests that need a running program hand the driver the closure from named(), while a
 * start that has to fail goes straight to app::startProgram so that its error can be read. What a
 * program takes from driver.host, such as the web view's address and factory, has to be in place
 * before driver.start().
 */
#include "app/app_driver.h"
#include "app/programs.h"
#include "app/screen.h"
#include "desktop/platform.h"
#include "desktop/views/view_stack.h"
#include "desktop/web/text_web_view.h"
#include "scene/image.h"

namespace vosa::test {
namespace {

// value() insists on a started program, so this wrapper suits starts that must succeed.
Driver::Program named(std::string name) {
    return
        [name = std::move(name)](const host::HandOver& handOver) { return app::startProgram(name, handOver).value(); };
}

TEST(Programs, TheSampleGreetsAndEndsOnBack) {
    AppDriver driver;
    driver.host.log.expectError("Error while loading main: module 'main3' not found\n");
    EXPECT_EQ(app::startProgram("main3", driver.host.handOver).error(), "module 'main3' not found");
    driver.start(named("mainapplication"));
    driver.snapshot("program-sample");
    EXPECT_TRUE(driver.sees("Hello World!"));
    driver.back();
    EXPECT_TRUE(driver.host.sys.exited);
}

// The live app names the system that it runs on, and after that logs nothing, not even why its start failed.
TEST(Programs, TheLiveAppFallsSilentOnceItHasNamedTheSystem) {
    for (const auto environment : {host::Environment::staging, host::Environment::live}) {
        const bool live = environment == host::Environment::live;
        AppDriver driver({.deployment = {.environment = environment}});
        driver.start(named("main"));
        driver.pass(1s);
        EXPECT_TRUE(driver.host.log.contains("NOTE: os version 28, the scripts' native-code compiler is off: "
                                             "interpreted only, "));
        EXPECT_EQ(driver.host.log.contains("sys.onSizeChanged("), !live);
        driver.stop();

        // Without clearing, the system note of the first start would still be in the log and
        // satisfy the check on the second one.
        driver.host.log.clear();
        driver.host.touch.broken = true;
        // The live app does not log the failure, so the error line is announced for staging alone.
        if (!live)
            driver.host.log.expectError("Error while loading main: The touch screen does not answer\n");
        EXPECT_FALSE(app::startProgram("main", driver.host.handOver));
        EXPECT_TRUE(driver.host.log.contains("NOTE: os version 28"));
        EXPECT_EQ(driver.host.log.contains("Error while loading main"), !live);
    }
}

TEST(Programs, TheOlderStartUpIsInDevelopmentAndCopiesNoCertificates) {
    AppDriver driver({.deployment = {.environment = host::Environment::live}});
    driver.start(named("main2"));
    EXPECT_TRUE(host::inDevelopment());
    EXPECT_FALSE(host::documents("certs").exists());
    EXPECT_TRUE(driver.passUntil([&] { return driver.sees(std::string_view("ENG")); }, 10s));
    driver.snapshot("program-older");
}

TEST(Programs, TheWebViewTrialDrawsThePageInPlaceOfItsPicture) {
    AppDriver driver;
    desktop::Scheduler scheduler([] { return desktop::Clock::time_point(); });
    desktop::ViewStack views(driver.host.platform().fonts, driver.host.events, scheduler, {480, 854});
    driver.host.handOver.deployment.webViewAddress = driver.gateway().serve("/page", "<h1>Hello</h1>", "text/html");
    driver.host.handOver.newWebView = [&] {
        return std::make_unique<desktop::TextWebView>(views, driver.gateway().caFile());
    };

    driver.start(named("main__"));
    EXPECT_TRUE(driver.waitUntil([&] { return driver.picture().pixel(400, 427) == host::kOpaqueWhite; }));
    EXPECT_THAT(driver.picture().pixel(140, 427), isColor({255, 0, 0}));
    driver.snapshot("program-web");

    // In a larger window of another shape the page keeps to the trial's picture, and to its scale.
    driver.host.sys.screen = {1280, 1024};
    views.setSurface(driver.host.sys.screen);
    driver.host.sys.onSizeChanged.fire(driver.host.sys.screen);
    // The scale is the smaller of 1280/480 and 1024/854, about 1.199. At that scale 480 becomes
    // 575 wide, and (1280 - 575) / 2 leaves 352 on the left.
    EXPECT_NEAR(views.density(), 1024.0 / 854, 0.01);
    EXPECT_EQ(views.screen(), (Rect{352, 0, 575, 1024}));
    // The web view factory refers to the local views, which is destroyed before driver because it
    // was declared later, so the program is stopped while views still exists.
    driver.stop();
}

TEST(Programs, TheRemindersPrototypeStepsForwardToItsLastPicture) {
    AppDriver driver;
    driver.start(named("mainapplication"));
    driver.root().add(app::makeScreen("reminder", app::Context(nullptr, nullptr)));
    const auto shown = [&] { return driver.the<scene::Image>().identifier; };

    driver.fling({100, 400}, {400, 400});
    EXPECT_EQ(shown(), "image(views/reminder_1.jpg)");
    driver.snapshot("reminder-1");
    // Seven steps lead from picture 1 to picture 8, so the last two of these nine flings have to
    // leave the picture as it is.
    for (int fling = 0; fling < 9; ++fling) {
        driver.fling({400, 400}, {100, 400});
        driver.pass(500ms);
    }
    EXPECT_EQ(shown(), "image(views/reminder_8.jpg)");
    EXPECT_EQ(driver.all<scene::Image>().size(), 1u);
    driver.snapshot("reminder-8");
}

} // namespace

} // namespace vosa::test
