#include "desktop/desktop_host.h"
#include "desktop/map/map_view.h"
#include "scene/rectangle.h"
#include "support/driver.h"

namespace vosa::desktop {
namespace {

using testing::ElementsAre;

constexpr host::LatLng kPlace{59.4, 24.7};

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

// A map over the app's scene, in a stack of the host's views.
struct Views : testing::Test {
    test::Driver driver;
    Scheduler scheduler;
    ViewStack views{driver.host.platform().fonts, driver.host.events, scheduler, driver.host.sys.screen};
    const TileStore tiles;
    const PositionSource position{"", ""};
    MapView map{views, tiles, position};
};

TEST_F(Views, LieOverTheSceneAndLeaveItsDrawingAlone) {
    driver.root().add<scene::Rectangle>(scene::screenSize(), rgb(0x00CC66));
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

// A poll takes some markers away and gives them again as they were, and moves the others to where they are already: the
// map is painted again, and asks for a frame, only once what it shows has changed.
TEST_F(Views, AMapPaintsAgainOnlyWhenItsPictureChanges) {
    map.setBounds({0, 134, 480, 720});
    map.show();

    auto icon = host::Bitmap::newWithSize(40, 60).value();
    icon.clear(rgb(0xFF0000));
    std::string marker = map.addMarker({.position = kPlace, .icon = &icon});
    std::string circle = map.addCircle({.centre = kPlace, .radius = 100});
    const auto poll = [&](host::LatLng place) {
        map.removeMarker(marker);
        map.removeCircle(circle);
        circle = map.addCircle({.centre = place, .radius = 100});
        marker = map.addMarker({.position = place, .icon = &icon});
        map.setMarkerLocation(marker, place);
        map.setLatLngBounds(200);
        driver.host.events.run();
        const bool changed = views.hasChanged();
        driver.frame();
        views.draw();
        return changed;
    };
    EXPECT_TRUE(poll(kPlace));
    EXPECT_FALSE(poll(kPlace));
    EXPECT_TRUE(poll({59.401, 24.7}));
    icon.clear(rgb(0x0000FF));
    EXPECT_TRUE(poll({59.401, 24.7}));
    EXPECT_FALSE(poll({59.401, 24.7}));
}

} // namespace
} // namespace vosa::desktop
