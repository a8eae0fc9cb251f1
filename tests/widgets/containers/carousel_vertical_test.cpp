/*
 * Checks the vertical carousel and the time picker wheel, whose positions are in pixels rather
 * than items. The pager fixture holds two items of 300 pixels, the wheel fixture a wrapping ring
 * of hour labels; both send touches through the driver and read the target, the offset or the
 * label left in the centre. The reports here count items from 0. The pager takes the pointer once
 * a drag passes its threshold, while the wheel turns without taking it.
 */
#include "lazy_row.h"
#include "scene/label.h"
#include "scene/scene.h"
#include "support/driver.h"
#include "widgets/containers/carousel_timepicker.h"
#include "widgets/containers/transitions.h"

namespace vosa::widgets {
namespace {

using testing::ElementsAre;

constexpr Point kMiddle{240, 427};

struct CarouselVerticalTest : testing::Test {
    CarouselVerticalTest() {
        pager->itemsize = 300;
        pager->add(first);
        pager->add(second);
        pager->carouselmoved = [this](int item) { reports.push_back(item); };
        driver.frame();
    }

    double target() const { return pager->instance->targetposition.y; }

    std::vector<int> reports;
    test::Driver driver;
    std::shared_ptr<CarouselVertical> pager = driver.root().add<CarouselVertical>("pager");
    std::shared_ptr<TransitionItem> first = scene::make<TransitionItem>();
    std::shared_ptr<LazyRow> second = scene::make<LazyRow>();
};

TEST_F(CarouselVerticalTest, ADragTakesThePointerAndStopsAQuarterPastTheEnd) {
    int steals = 0;
    pager->stolePointers = [&] { ++steals; };
    driver.press(kMiddle);
    // 40 pixels of travel leave the pointer free and 41 take it.
    driver.move({240, 467});
    EXPECT_EQ(scene::pointerStealer(), nullptr);
    driver.move({240, 468});
    EXPECT_EQ(scene::pointerStealer(), pager.get());
    driver.move({240, 627});
    // The finger is 200 pixels down, but past the first item the pull is held at a quarter of the
    // item size, 300 / 4 = 75.
    EXPECT_EQ(target(), 75);
    EXPECT_EQ(steals, 1);
    EXPECT_EQ(pager->pressStarted, Point());
}

TEST_F(CarouselVerticalTest, SnapsAtHalfAnItemHoweverFastTheFinger) {
    // 149 of 300 pixels fall short of half an item, and the speed of the fling adds nothing; 150
    // are enough.
    driver.fling(kMiddle, kMiddle - Point{0, 149});
    driver.settle();
    EXPECT_EQ(pager->instance->y(), 0);
    driver.drag(kMiddle, kMiddle - Point{0, 150});
    driver.settle();
    EXPECT_EQ(pager->instance->y(), -300);
    driver.tap(kMiddle);
    // The tap moves nothing, yet it reports the current item once more.
    EXPECT_THAT(reports, ElementsAre(0, 1, 1));
}

TEST_F(CarouselVerticalTest, MeasuresDistancesInScreensAndInTheOrderOfAdding) {
    // Poses scale with the 854-pixel screen, not with the item size: one item away is 300 / 854 of
    // a screen, and that share of 854 gives the 300 expected below.
    pager->setTransition({.show = {{Pose::y, 854, 0}}, .hide = {{Pose::transitionValue, 0, -854}}});
    // The index 0 does not put this node in front: it still lies one item after second, and first
    // one item before.
    const auto third = pager->addAt(0, scene::make<scene::Node>());
    pager->moveto(1, Arrival::instant);
    pager->prepare();
    EXPECT_DOUBLE_EQ(first->transition_value, -300);
    EXPECT_TRUE(first->visible);
    EXPECT_FALSE(first->active);
    EXPECT_TRUE(second->active);
    EXPECT_TRUE(second->loaded);
    EXPECT_NEAR(third->y(), 300, 1e-9);
}

TEST_F(CarouselVerticalTest, StandsStillWhileItsOpenItemHasOneOfItsOwn) {
    // The pager asks its open item for a carousel through ZoomHost; while that inner one has an
    // open item too, drags leave the pager alone.
    struct Card final : scene::Node, ZoomHost {
        const CarouselVertical* zoomCarousel() const override { return zoom.get(); }
        std::shared_ptr<CarouselVertical> zoom = scene::make<CarouselVertical>("zoom");
    };
    const auto card = scene::make<Card>();
    pager->openitem = card;
    card->zoom->openitem = first;
    driver.drag(kMiddle, {240, 200});
    EXPECT_EQ(pager->selected(), 0);
    card->zoom->openitem = nullptr;
    driver.drag(kMiddle, {240, 200});
    EXPECT_EQ(pager->selected(), 1);
}

struct TimepickerTest : testing::Test {
    TimepickerTest() {
        wheel->itemsize = 250;
        wheel->movespeed = 6;
        wheel->movethreshold = 300;
        wheel->wrap = true;
        wheel->setTransition(transitions::vertical::timepicker());
        // Slots 24 and 25 repeat 00 and 01, so the labels run on past the end of the day and a
        // full turn is 24 slots, not 26.
        for (int hour = 0; hour < 26; ++hour)
            wheel->add<scene::Label>(fmt::format("{:02}", hour % 24), 72, host::defaultFont(), kWhite);
        wheel->deactivate_focusable = [this] { ++releases; };
    }

    std::string settledOn() {
        driver.settle();
        // Only a label exactly in the centre counts, so the wheel must have come to rest; without
        // one the answer is empty.
        const auto* centred = driver.findIf(
            [](const scene::Node& node) { return !node.shownText().empty() && node.visible && node.y() == 0; });
        return centred ? centred->shownText() : "";
    }

    int releases = 0;
    test::Driver driver;
    std::shared_ptr<CarouselTimepicker> wheel = driver.root().add<CarouselTimepicker>("hours");
};

TEST_F(TimepickerTest, TurnsPastBothEndsWithoutTakingThePointer) {
    // Travel is multiplied by movespeed before it meets the threshold: 50 * 6 = 300 does not pass
    // 300, 51 * 6 = 306 does and turns the wheel back by one.
    driver.drag(kMiddle, kMiddle + Point{0, 50});
    EXPECT_EQ(settledOn(), "00");
    driver.press(kMiddle);
    driver.move(kMiddle + Point{0, 51});
    EXPECT_EQ(scene::pointerStealer(), nullptr);
    driver.release();
    EXPECT_EQ(settledOn(), "23");
    // 167 * 6 = 1002 pixels are four items of 250, from 23 over 00, 01 and 02 to 03.
    driver.drag(kMiddle, kMiddle - Point{0, 167});
    EXPECT_EQ(settledOn(), "03");
    EXPECT_EQ(releases, 3);

    // There is no slot 99, yet the wheel has to rest on a label; 03 is also what 99 leaves over
    // after four turns of 24.
    wheel->moveto(99, Arrival::instant);
    driver.frame();
    driver.tap(kMiddle);
    EXPECT_EQ(settledOn(), "03");
}

TEST_F(TimepickerTest, StandsStillPastAnEndWhileTheWrapIsHeldOff) {
    wheel->singleTouch = true;
    driver.press(kMiddle);
    driver.move(kMiddle + Point{0, 100});
    driver.pass(200ms);
    EXPECT_EQ(wheel->instance->y(), 0);
    driver.move(kMiddle - Point{0, 10});
    EXPECT_LT(wheel->instance->y(), 0);

    scene::stealPointers(driver.root());
    // Losing the pointer to another node counts as a release.
    EXPECT_EQ(releases, 1);
}

} // namespace

} // namespace vosa::widgets
