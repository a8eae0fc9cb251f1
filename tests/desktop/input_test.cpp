#include "desktop/window/desktop_keyboard.h"
#include "desktop/window/mouse_touch.h"
#include "desktop/window/native_timer.h"
#include "scene/focusable.h"
#include "support/driver.h"

namespace vosa::desktop {
namespace {

// A mouse over a real scene with one button that fills the screen.
struct Mouse : testing::Test {
    Mouse() {
        mouse.start();
        mouse.onTouchEvent = [this](auto records) { driver.host.touch.onTouchEvent.deliver(records); };
        const auto button = driver.root().add<scene::Focusable>();
        button->click = [this] { ++clicks; };
        driver.root().absoluteDrag = [this](Point point) { drags.push_back(point); };
        driver.root().preSwipe = [this](Point direction) { speed = direction; };
    }

    void frames(int count) {
        for (; count > 0; --count) {
            driver.pass(test::Driver::kFrame);
            mouse.report();
        }
    }

    test::Driver driver;
    Scheduler scheduler{[this] { return Clock::time_point(driver.host.sys.timestamp().time_since_epoch()); }};
    MouseTouch mouse{scheduler, [] { return 1.0; }};
    int clicks = 0;
    std::vector<Point> drags;
    Point speed;
};

TEST_F(Mouse, AHeldButtonIsReportedOnceAFrameHoweverItMoves) {
    mouse.press({100, 100});
    frames(10);
    EXPECT_EQ(drags.size(), 11u);

    for (int x = 101; x <= 140; ++x)
        mouse.move({double(x), 100});
    frames(1);
    mouse.release();
    EXPECT_EQ(drags.size(), 12u);
    EXPECT_EQ(speed, (Point{1, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(mouse.touching());
}

TEST_F(Mouse, TheWheelDragsAndNeitherFlingsNorClicks) {
    mouse.scroll({240, 400}, {0, -1});
    frames(3);
    mouse.scroll({240, 400}, {0, -1});
    frames(30);
    EXPECT_EQ(drags.back(), (Point{240, 260}));
    EXPECT_FALSE(mouse.touching());
    EXPECT_EQ(speed, Point());
    EXPECT_EQ(clicks, 0);
}

TEST_F(Mouse, AZoomingWheelSpreadsTwoFingersAroundThePointer) {
    std::vector<scene::Pinch> ends;
    driver.root().pinchrelativePress = driver.root().pinchrelativeRelease = [&](auto pinch) { ends.push_back(pinch); };
    mouse.zoom({240, 427}, 2);
    frames(30);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[1].distance - ends[0].distance, 96);
    EXPECT_EQ(ends[1].centre, ends[0].centre);
}

TEST(Keyboard, TypesWhatItsLayoutOffersWhileItIsShown) {
    test::TestSys sys({}, {});
    std::string typed;
    sys.onKeyDown = [&](const host::KeyEvent& key) { typed += key.text + "|"; };
    DesktopKeyboard keyboard(sys);
    keyboard.type("hidden");
    keyboard.show();
    keyboard.type("õЯ\n");
    keyboard.setType(host::KeyboardType::numeric);
    keyboard.type("a1+");
    EXPECT_EQ(typed, "õ|Я|1|");
}

TEST(NativeTimer, LoopsUntilItIsStoppedOrDestroyedByItsOwnHandler) {
    Clock::time_point now;
    Scheduler scheduler([&] { return now; });
    auto timer = std::make_unique<NativeTimer>(scheduler);
    int ticks = 0;
    timer->onTimerEvent = [&] {
        if (++ticks == 3)
            timer.reset();
    };
    timer->start(1s, host::Timer::Repeat::once);
    for (int second = 1; second <= 10; ++second) {
        now += 1s;
        const bool rings = second == 1 || second == 6 || second == 8;
        EXPECT_EQ(scheduler.runDue(), rings ? host::FrameWanted::drawn : host::FrameWanted::none) << second;
        if (second == 4)
            timer->start(2s, host::Timer::Repeat::looped);
    }
    EXPECT_FALSE(scheduler.nextDue());
}

// A timer that only wakes the scene asks for a stepped frame, unless an alarm that rings with it asks for more.
TEST(NativeTimer, AsksForWhatItsFrameIsToBe) {
    Clock::time_point now;
    Scheduler scheduler([&] { return now; });
    NativeTimer timer(scheduler);
    timer.frame = host::FrameWanted::stepped;
    Alarm alarm(scheduler, [] {});
    for (const bool alongside : {false, true}) {
        timer.start(1s, host::Timer::Repeat::once);
        if (alongside)
            alarm.set(1s);
        now += 1s;
        EXPECT_EQ(scheduler.runDue(), alongside ? host::FrameWanted::drawn : host::FrameWanted::stepped);
    }
}

} // namespace
} // namespace vosa::desktop
