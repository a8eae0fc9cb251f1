/*
 * Drives a horizontal row of three screen-wide coloured items with simulated touches, and checks
 * where it comes to rest, what it reports and what is drawn. The fixture adds the items, records
 * the reported numbers and runs one frame, so that the row is laid out before a test begins.
 * Positions count items, not pixels: at an offset of -1 the second item fills the 480-pixel
 * screen. A touch sets the target position, and the offset follows it over the frames until the
 * row has settled.
 */
#include "lazy_row.h"
#include "scene/rectangle.h"
#include "scene/scene.h"
#include "support/driver.h"
#include "widgets/containers/carousel.h"
#include "widgets/containers/transitions.h"

namespace vosa::widgets {
namespace {

using test::isColor;
using testing::ElementsAre;

constexpr Point kMiddle{240, 427};
constexpr std::array kColors{rgb(0xFF0000), rgb(0x00FF00), rgb(0x0000FF)};

struct CarouselTest : testing::Test {
    CarouselTest() {
        row->setTransition(transitions::horizontal::basic_move());
        for (const Color color : kColors)
            row->add(scene::make<scene::Rectangle>(scene::screenSize(), color));
        row->carouselmoved = [this](int item) { reports.push_back(item); };
        driver.frame();
    }

    double offset() const { return row->instance->x(); }
    double target() const { return row->instance->targetposition.x; }

    void standAt(double position) {
        // Position and target are set together, since a gap between them would let the row glide
        // away from the place under test.
        row->instance->position.x = row->instance->targetposition.x = position;
        row->prepare();
    }

    std::vector<int> reports;
    test::Driver driver;
    // Built from driver, so it has to be declared below it; reports comes before both because the
    // row's callback writes to it.
    std::shared_ptr<Carousel> row = driver.root().add<Carousel>("row");
};

TEST_F(CarouselTest, SettlesOnTheNearestItemAndReportsItsNumber) {
    // A quarter of an item, 120 of 480 pixels, is enough to move on: 118 falls back, 120 and 125
    // reach the neighbour. Past either end the row returns to its slot but reports the number from
    // the other side, 3 before the first item and 1 after the last.
    const struct {
        int from;
        double travel;
        int slot, reported;
    } drags[] = {{0, -118, 0, 1}, {0, -120, 1, 2}, {1, 125, 0, 1}, {0, 144, 0, 3}, {2, -144, 2, 1}};
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.travel);
        reports.clear();
        row->moveto(drag.from, Arrival::instant);
        driver.drag(kMiddle, kMiddle + Point{drag.travel, 0});
        driver.settle();
        EXPECT_EQ(offset(), -drag.slot);
        // moveto reports the slot it was given, counted from 0, and the settled drag reports the
        // item's number, counted from 1.
        EXPECT_THAT(reports, ElementsAre(drag.from, drag.reported));
        EXPECT_EQ(row->selected(), drag.reported);
        EXPECT_THAT(driver.pixel(kMiddle), isColor(kColors[drag.slot]));
    }
}

TEST_F(CarouselTest, ADragTakesAFreePointerPastTheThresholdAndStopsShortOfTheEnd) {
    driver.press({10, 427});
    driver.move({39, 427});
    EXPECT_EQ(scene::pointerStealer(), nullptr);
    driver.move({41, 427});
    EXPECT_EQ(scene::pointerStealer(), row.get());
    driver.move({470, 427});
    // The finger has gone 460 of 480 pixels, about 0.96 of an item, but the pull past the first
    // item is held at 0.75.
    EXPECT_EQ(target(), 0.75);
    row->bounceOnWrap = true;
    driver.move({470, 427});
    EXPECT_EQ(target(), 1.5);
    driver.release();
    driver.settle();

    row->moveToSelectedItem = false;
    row->nevermove = true;
    driver.drag(kMiddle, {120, 427});
    EXPECT_EQ(target(), 0);
    row->nevermove = false;
    // With the pointers held by the root the next drag moves nothing; the one after it works
    // again.
    scene::stealPointers(driver.root());
    driver.drag(kMiddle, {120, 427});
    EXPECT_EQ(target(), 0);
    driver.drag(kMiddle, {120, 427});
    driver.settle();
    // bounceOnWrap is still on and doubles the travel, 2 * 120 / 480 = 0.5, and without
    // moveToSelectedItem the row stays there instead of snapping to a slot.
    EXPECT_EQ(offset(), -0.5);
}

TEST_F(CarouselTest, AFlingCarriesOneItemFurtherAndAPressCatchesIt) {
    driver.fling({400, 427}, {160, 427});
    // The half item of travel would end at -1 by itself; the fling adds one more.
    EXPECT_EQ(target(), -2);
    const double caught = offset();
    driver.press(kMiddle);
    EXPECT_EQ(target(), caught);
}

TEST_F(CarouselTest, PosesShowsAndLoadsAnItemByItsDistance) {
    row->setTransition(transitions::horizontal::coverflow());
    const auto item = row->getItem(1);
    item->lazy = scene::make<LazyRow>();
    const struct {
        double distance;
        bool active, visible, loaded;
    } places[] = {
        {0.2, true, true, true}, {-0.21, false, true, true}, {1, false, true, false}, {-1.01, false, false, false}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.distance);
        standAt(place.distance);
        EXPECT_EQ(item->active, place.active);
        EXPECT_EQ(item->visible, place.visible);
        EXPECT_EQ(item->lazy->loaded, place.loaded);
        EXPECT_NEAR(item->x(), place.distance * 480, 1e-9);
        EXPECT_NEAR(item->alpha, 1 - 1.5 * std::abs(place.distance), 1e-9);
    }

    row->setTransition(transitions::horizontal::reveal());
    row->prepare();
    EXPECT_EQ(item->x(), 0) << "it has not moved since";
    EXPECT_EQ(item->alpha, 1);
    standAt(-0.25);
    driver.frame();
    EXPECT_THAT(driver.pixel(kMiddle), isColor(kColors[0])) << "the earlier item is on top";
}

TEST_F(CarouselTest, InsertingAndRemovingKeepOneItemInEachSlot) {
    const auto inserted = row->addAt(1, scene::make<scene::Rectangle>(scene::screenSize(), kWhite));
    row->moveto(1, Arrival::instant);
    driver.frame();
    EXPECT_THAT(driver.pixel(kMiddle), isColor(kWhite));

    int unloads = 0;
    inserted->child->onUnload = [&] { ++unloads; };
    inserted->removeSelf();
    inserted->removeSelf();
    // inserted was declared before unloads and so outlives it; a callback left in place could
    // write to a counter that is gone.
    inserted->child->onUnload = nullptr;
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(row->getItem(2)->x(), 0);
    driver.frame();
    EXPECT_THAT(driver.pixel(kMiddle), isColor(kColors[1]));

    EXPECT_EQ(row->add(scene::make<scene::Node>())->itemposition(), 3);
    EXPECT_EQ(row->contentsize.width, 4 * 480);
    EXPECT_EQ(row->getItem(5), nullptr);
}

TEST_F(CarouselTest, WrapsFromTheFirstItemToTheLast) {
    row->wrap = true;
    driver.drag({100, 427}, {340, 427});
    driver.settle();
    EXPECT_EQ(row->selected(), 3);
    EXPECT_THAT(driver.pixel(kMiddle), isColor(kColors[2]));
    driver.drag({100, 427}, {340, 427});
    driver.settle();
    // After a wrap the offset is back in the normal range: one step before the last item is -1,
    // not 2.
    EXPECT_EQ(offset(), -1);
    EXPECT_THAT(driver.pixel(kMiddle), isColor(kColors[1]));
}

} // namespace

} // namespace vosa::widgets
