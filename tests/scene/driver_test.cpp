/*
 * Checks the test driver itself, on which the other scene tests rest: finding and tapping text
 * inside a layer, ending a drag or a fling, and drawing frames only when there is a reason.
 */
#include "scene/fbo_object.h"
#include "scene/focusable.h"
#include "scene/label.h"
#include "scene/rectangle.h"
#include "support/driver.h"

namespace vosa::scene {
namespace {

using test::Driver;
using test::isColor;

TEST(Driver, FindsAndTouchesWhatALayerShowsOnAnyScreen) {
    Driver driver({.screen = {720, 1280}});
    const auto layer = driver.root().add<FboObject>("layer", Size{200, 200});
    // The layout stays 480 wide on 720 pixels, so the layer covers x from 240 + 100 - 100 = 240 to
    // 440. That is why 250 is green and 230 black.
    layer->moveTo(100, -200);
    layer->add<Rectangle>(Size{200, 200}, rgb(0x00CC66));
    const auto button = layer->add<Focusable>("button", Size{80, 40});
    button->moveTo(50, 50);
    button->add<Label>("Tere", 22, host::defaultFont());
    int clicks = 0;
    button->click = [&] { ++clicks; };

    driver.tapText("Tere");
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(driver.pixel({250, 135}), isColor(rgb(0x00CC66)));
    EXPECT_THAT(driver.pixel({230, 135}), isColor(kBlack));

    // Now it starts at 640, beyond the right edge: the text is no longer seen, but the node is
    // still found by name.
    layer->position.x = 500;
    EXPECT_FALSE(driver.sees("Tere"));
    EXPECT_EQ(driver.find("button"), button.get());
}

TEST(Driver, ADragEndsAtRestAndAFlingAtSpeed) {
    Driver driver;
    Point speed;
    driver.root().preSwipe = [&](Point direction) { speed = direction; };
    driver.drag({100, 400}, {400, 400});
    EXPECT_EQ(speed, Point());
    driver.fling({100, 400}, {400, 400});
    EXPECT_EQ(speed, (Point{1, 0}));
}

TEST(Driver, AnIdleSceneIsDrawnOnlyForAWorkersEvent) {
    Driver driver;
    driver.settle();
    const int frames = driver.frameCount();
    driver.pass(1min);
    EXPECT_EQ(driver.frameCount(), frames);

    std::atomic<bool> finished = false;
    bool noticed = false;
    driver.root().step = [&] { noticed = finished; };
    const std::jthread worker([&] {
        // The flag must be set before the wake. The other way round, the woken frame could still
        // read false, and no further frame would come.
        finished = true;
        driver.host.events.wake();
    });
    driver.waitUntil([&] { return noticed; });
}

} // namespace
} // namespace vosa::scene
