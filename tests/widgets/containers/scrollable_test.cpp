/*
 * Checks three scrolling containers through one templated fixture, which gives each a content
 * 10,000 pixels tall in a view of 854. Touches, flings and movetoy set a target; the offset closes
 * in on it frame by frame, and the distance of each row from the centre then decides whether it is
 * loaded, shown or prepared. Offsets are in pixels and fall below zero as the content moves up. A
 * simulated press or move also runs a 16 ms frame, which the expected numbers include.
 */
#include "lazy_row.h"
#include "scene/rectangle.h"
#include "scene/scene.h"
#include "support/driver.h"
#include "widgets/containers/masked_scrollable.h"
#include "widgets/containers/plain_scrollable.h"

namespace vosa::widgets {
namespace {

using test::isColor;

constexpr Point kMiddle{240, 427};
constexpr double kContentHeight = 10'000;

template <class Container>
struct Scrolling : testing::Test {
    // Only the height is set, so vertical drags have room to scroll and sideways ones do not.
    Scrolling() { list->contentsize.height = kContentHeight; }

    double offset() const { return list->instance->y(); }
    double target() const { return list->instance->targetposition.y; }

    void pull(double distance) {
        driver.press(kMiddle);
        driver.move(kMiddle + Point{0, distance});
    }

    test::Driver driver;
    std::shared_ptr<Container> list = driver.root().add<Container>("list");
};

using ScrollableTest = Scrolling<Scrollable>;
using MaskedScrollableTest = Scrolling<MaskedScrollable>;
using PlainScrollableTest = Scrolling<PlainScrollable>;

TEST_F(ScrollableTest, FollowsADragPastTheThresholdAndAtHalfTheRateOnceLetGo) {
    pull(-40);
    // 40 pixels do not pass the threshold; 41 do, and then the whole travel counts, not just the
    // part beyond it.
    EXPECT_EQ(target(), 0);
    driver.move(kMiddle + Point{100, -41});
    EXPECT_EQ(target(), -41);
    // One frame covers 16 / (16.66 * 7) of the gap, about 0.137, so the content has moved 5.6 of
    // the 41 pixels.
    EXPECT_NEAR(offset(), -41 * 16 / (16.66 * 7), 1e-9);

    const double gap = target() - offset();
    driver.release();
    // The release runs a frame as well, at half the rate: 8 in place of 16 leaves about 93 percent
    // of the gap.
    EXPECT_NEAR(target() - offset(), gap * (1 - 8 / (16.66 * 7)), 1e-9);
    driver.settle();
    EXPECT_EQ(offset(), -41);
    EXPECT_EQ(list->instance->x(), 0) << "the content is no wider than the view";
}

TEST_F(ScrollableTest, AFlingGlidesNoFasterThanTheTopSpeedUntilAPressCatchesIt) {
    list->haxfix = false;
    driver.fling({240, 800}, {240, 100});
    EXPECT_EQ(target(), -3335) << "the drag is ignored, and the fling is not";
    const double before = offset();
    driver.frame();
    // The gap is thousands of pixels wide, but a step is capped at 100 pixels for 16.66 ms, which
    // makes about 96 in a frame of 16 ms.
    EXPECT_NEAR(before - offset(), 100 * 16 / 16.66, 1e-9);

    // A frame in the same instant as the last, as a worker's result may bring, has no time to glide in.
    const double glided = offset();
    int frames = 0;
    // True on the second call, so that the driver goes round without the clock moving on.
    driver.waitUntil([&] { return ++frames > 1; });
    EXPECT_EQ(offset(), glided);
    driver.frame();
    EXPECT_NEAR(glided - offset(), 100 * 16 / 16.66, 1e-9);

    list->haxfix = true;
    const double caught = offset();
    driver.tap(kMiddle);
    driver.settle();
    EXPECT_EQ(offset(), caught);
}

TEST_F(ScrollableTest, OvershootsByAQuarterAndComesBack) {
    int asked = 0;
    list->loadMoreContent = [&] { ++asked; };
    pull(400);
    // The finger pulls 400 pixels, but the overshoot stops at a quarter of the view, 213.5.
    EXPECT_EQ(target(), 854 / 4.0);
    EXPECT_EQ(asked, 0);
    driver.pass(200ms);
    // More content is asked for repeatedly while the pull is held; the exchange resets the count,
    // to show that nothing is asked on the way back.
    EXPECT_GT(std::exchange(asked, 0), 1);
    driver.release();
    EXPECT_GT(target(), 0);
    driver.pass(5s);
    list->prepare();
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(asked, 0);

    list->bounce = false;
    list->movetoy(-20'000);
    driver.frame();
    // The lowest allowed offset puts the end of the content at the bottom edge, 854 - 10,000 =
    // -9146.
    EXPECT_EQ(target(), 854 - kContentHeight);

    list->enforcelimits = false;
    list->movetoy(500);
    list->prepare();
    EXPECT_EQ(offset(), 500);
}

TEST_F(ScrollableTest, TakesThePointerOnlyWhenAskedAndNeverFromAMaster) {
    const auto row = list->add<LazyRow>();
    pull(-60);
    driver.release();
    // The list has scrolled but left the pointer with the row, so the release still counts as a
    // click.
    EXPECT_EQ(row->clicks, 1);

    list->pointerStealer = true;
    list->movetoy(0, Arrival::instant);
    pull(-60);
    EXPECT_EQ(scene::pointerStealer(), list.get());
    driver.release();
    EXPECT_EQ(row->clicks, 1);

    // The list is moved two levels below a node that takes the pointer as master; it must follow
    // the drag without taking the pointer back.
    driver.root().detach(*list);
    const auto dialog = driver.root().add<scene::Node>();
    dialog->add<scene::Node>()->add(list);
    dialog->masterSteal = true;
    list->movetoy(0, Arrival::instant);
    scene::stealPointers(*dialog);
    pull(-60);
    EXPECT_EQ(scene::pointerStealer(), dialog.get());
    EXPECT_EQ(target(), -60);
}

TEST_F(ScrollableTest, LoadsShowsAndAnnouncesRowsByTheirDistance) {
    list->unloaddistance = 1200;
    const auto row = list->add<LazyRow>(2000);
    // A row loads below 854 and unloads only beyond 1200, so one near the edge is not loaded and
    // dropped in turn. A sighting is counted on entering the inner half: 426 counts, 0 does not
    // count again, 428 leaves, and 400 counts anew.
    const struct {
        double distance;
        bool loaded, visible;
        int sightings;
    } journey[] = {{854, false, false, 0}, {853, true, true, 0}, {426, true, true, 1},   {0, true, true, 1},
                   {428, true, true, 1},   {400, true, true, 2}, {1200, true, false, 2}, {1201, false, false, 2}};
    for (const auto& stop : journey) {
        SCOPED_TRACE(stop.distance);
        // The row lies at 2000, so a distance of 853 needs an offset of 853 - 2000 = -1147.
        list->movetoy(stop.distance - 2000, Arrival::instant);
        driver.frame();
        EXPECT_EQ(row->distance, stop.distance);
        EXPECT_EQ(row->loaded, stop.loaded);
        EXPECT_EQ(row->visible, stop.visible);
        EXPECT_EQ(row->sightings, stop.sightings);
    }

    list->autoload = false;
    list->movetoy(-2000);
    list->prepare();
    EXPECT_TRUE(row->visible);
    EXPECT_EQ(row->loads, 1);
}

// Rows beyond the loading distance are prepared ahead, the nearest first: one a frame when the frame's share of the
// processor is nil, all of them when it is ample, and none beyond the preparing distance, nor any that the content
// carries away from the centre.
TEST_F(ScrollableTest, PreparesTheRowsAheadNearestFirstWithinTheBudget) {
    const double load = list->loaddistance;
    std::vector<std::shared_ptr<LazyRow>> rows;
    for (const double distance : {load + 300, -(load + 100), load + 200, list->preparedistance + 500, 0.0})
        rows.push_back(list->add<LazyRow>(distance));
    // One letter for each row in the order of adding: l for loaded, p for prepared, - for neither.
    const auto prepared = [&] {
        std::string flags;
        for (const auto& row : rows)
            flags += row->loaded ? 'l' : row->prepared ? 'p' : '-';
        return flags;
    };

    list->prepareBudget = 0ms;
    driver.frame();
    EXPECT_EQ(prepared(), "----l");
    for (const char* expected : {"-p--l", "-pp-l", "ppp-l", "ppp-l"}) {
        driver.frame();
        EXPECT_EQ(prepared(), expected);
    }

    // The two below are loaded, and unloaded again as they go away, which lets go of what was prepared; once they
    // stand still, ample time prepares both anew.
    list->movetoy(-400, Arrival::instant);
    driver.frame();
    // At -400 the first and third rows are at load - 100 and load - 200 and get loaded; the second
    // has gone further away and keeps what it prepared.
    EXPECT_EQ(prepared(), "lpl-l");
    list->movetoy(0, Arrival::instant);
    list->prepareBudget = 1s;
    for (const char* expected : {"-p--l", "-p--l", "ppp-l"}) {
        driver.frame();
        EXPECT_EQ(prepared(), expected);
    }
}

TEST_F(ScrollableTest, AReleaseCentresOnASlot) {
    list->contentsize = {2000, 854};
    list->centerslots = true;
    driver.drag(kMiddle, kMiddle - Point{100, 0});
    // The drag covers 100 pixels, and the release carries on to 240, half the width of the view.
    EXPECT_EQ(list->selected(), -240);
}

TEST_F(MaskedScrollableTest, FadesAtTheEdgesAndTakesThePointer) {
    list->add<scene::Rectangle>(Size{480, 2000}, kWhite);
    const auto far = list->add<LazyRow>(900);
    driver.frame();
    EXPECT_THAT(driver.pixel(kMiddle), isColor(kWhite));
    // The mask fades to black at the edges, so white content is half grey here and gone on the
    // last line.
    EXPECT_THAT(driver.pixel({240, 34}), isColor(rgb(0x808080), 8));
    EXPECT_THAT(driver.pixel({240, 853}), isColor(kBlack, 8));
    EXPECT_FALSE(far->active);

    pull(-200);
    EXPECT_EQ(scene::pointerStealer(), list.get());
    driver.pass(500ms);
    // The pull brings the row from 900 to 700 pixels away, within the view's height of 854.
    EXPECT_TRUE(far->active);
    EXPECT_TRUE(far->loaded);
}

TEST_F(PlainScrollableTest, FlingsInProportionAndLeavesItsChildrenAlone) {
    const auto row = list->add<LazyRow>(5000);
    pull(-100);
    EXPECT_EQ(scene::pointerStealer(), list.get());
    EXPECT_NEAR(offset(), -100 * 16 / 90.0, 1e-9);
    list->swipe({0, -0.5});
    // The swipe of -0.5 adds 0.5 * 1281 pixels, where 1281 is one and a half times the view's
    // height.
    EXPECT_EQ(target(), -100 - 640.5);
    EXPECT_TRUE(row->visible);
}

} // namespace

} // namespace vosa::widgets
