#include "desktop/desktop_host.h"
#include "desktop/map/map_view.h"
#include "scene/rectangle.h"
#include "support/driver.h"

namespace vosa::desktop {
namespace {

using testing::ElementsAre;

// The real host and its event loop with no display.
struct Desktop : testing::Test {
    std::unique_ptr<DesktopHost> open() {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        return DesktopHost::open({.documents = folder / "documents", .resources = folder.path()}, log).value();
    }

    static void send(SDL_Event event) { SDL_PushEvent(&event); }
    static void sendWindow(Uint8 kind) { send({.window = {.type = SDL_WINDOWEVENT, .event = kind}}); }
    static void sendKey(SDL_Keycode key) { send({.key = {.type = SDL_KEYDOWN, .keysym = {.sym = key}}}); }
    static void sendClick(int x, int y) {
        send({.button = {SDL_MOUSEBUTTONDOWN, 0, 0, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, x, y}});
        send({.button = {SDL_MOUSEBUTTONUP, 0, 0, 0, SDL_BUTTON_LEFT, SDL_RELEASED, 1, 0, x, y}});
    }

    test::TempFolder folder;
    test::TestLog log;
    std::unique_ptr<DesktopHost> desktop = open();
    const host::HandOver& services = desktop->handOver();
    host::Runtime runtime{services};
};

TEST_F(Desktop, WindowEventsReachTheAppUnlessAViewTakesThem) {
    std::vector<std::string> heard;
    services.sys.onPause = [&] { heard.emplace_back("pause"); };
    services.sys.onResume = [&] { heard.emplace_back("resume"); };
    services.sys.onBackEvent = [&] { heard.emplace_back("back"); };
    services.sys.onKeyDown = [&](const host::KeyEvent& key) {
        heard.push_back(fmt::format("{}{}", key.code, key.text));
    };
    services.touch.onTouchEvent = [&](auto records) { heard.push_back(fmt::format("touch {}", records[0].y)); };
    services.touch.start();
    services.keyboard.show();
    const auto contacts = services.newContacts();
    contacts->startPickingContact();

    for (int round = 0; round < 2; ++round) {
        sendClick(100, 200);
        send({.text = {.type = SDL_TEXTINPUT, .text = "õ"}});
        sendKey(SDLK_BACKSPACE);
        sendKey(SDLK_ESCAPE);
    }
    for (const Uint8 kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED})
        sendWindow(kind);
    send({.type = SDL_QUIT});
    desktop->run();
    EXPECT_THAT(heard, ElementsAre("touch 200", "touch 200", "0õ", "67", "back", "pause", "resume", "pause"));
}

TEST_F(Desktop, AnIdleAppGetsOneFrameForEachEventAndABusyOneIsPaced) {
    std::vector<Clock::time_point> frames;
    std::jthread worker;
    const auto timer = services.newTimer();
    timer->onTimerEvent = [&] { EXPECT_EQ(frames.size(), 2u); };
    services.sys.onRepaint = [&] {
        frames.push_back(Clock::now());
        if (frames.size() == 1)
            worker = std::jthread([&] { services.events.wake(); });
        else if (frames.size() == 2)
            timer->start(80ms, host::Timer::Repeat::once);
        else if (frames.size() == 3)
            services.sys.setContinuousRendering(true);
        else if (frames.size() == 13)
            services.sys.exit();
    };
    desktop->run();
    EXPECT_GE(frames[2] - frames[1], 80ms);
    EXPECT_GE(frames[12] - frames[2], 9 * 16ms);
}

TEST(Views, LieOverTheSceneAndLeaveItsDrawingAlone) {
    test::Driver driver;
    driver.root().add<scene::Rectangle>(scene::screenSize(), rgb(0x00CC66));
    Scheduler scheduler;
    ViewStack views(driver.host.platform().fonts, driver.host.events, scheduler, driver.host.sys.screen);
    const TileStore tiles;
    const PositionSource position("", "");
    MapView map(views, tiles, position);
    map.setBounds({40, 100, 400, 300});
    map.show();

    for (int frame = 0; frame < 2; ++frame) {
        driver.frame();
        views.draw();
        EXPECT_FALSE(views.hasChanged());
        EXPECT_EQ(driver.picture().copyRegion({40, 100, 400, 300})->getPixelData(), map.snapshot()->getPixelData());
        EXPECT_THAT(driver.pixel({240, 400}), test::isColor(rgb(0x00CC66)));
    }
}

} // namespace
} // namespace vosa::desktop
