/*
 * Checks which node hears of a touch, key, swipe or pinch, and in what order. The hooks write
 * their names into the trace, which each test compares as a whole, so an extra call fails as
 * surely as a missing one. Touches go through the driver, except where the speed of a fling
 * depends on exact times; those are sent straight to the scene.
 */
#include "scene/focusable.h"
#include "scene/scene_test.h"

namespace vosa::scene {
namespace {

class Events : public SceneTest {
protected:
    // The name comes before each noted word, so nodes can be told apart; without one the trace has
    // just "focus", "click" and "defocus".
    std::shared_ptr<Focusable> button(Node& parent, const std::string& name = {}) {
        auto node = parent.add<Focusable>(name, Size{100, 100});
        node->focus = noting(name + "focus");
        node->click = noting(name + "click");
        node->defocus = noting(name + "defocus");
        return node;
    }

    // Moves the clock before the touch, so that the touch is dated after the pause. Only x varies,
    // as y stays at 400.
    void send(Milliseconds after, double x, host::TouchAction action) {
        driver.host.advanceClock(after);
        const host::TouchRecord record{x, 400, action, 0};
        Scene::instance().touch({&record, 1});
    }
};

TEST_F(Events, OnlyAPressAndReleaseInsideAVisibleNodeClick) {
    const auto node = button(root);
    // The corner itself, 50 from the centre of a 100 wide node, still counts as inside.
    driver.tap(centre + Point{50, -50});
    EXPECT_THAT(taken(), ElementsAre("focus", "click", "defocus"));

    driver.press(centre);
    // One unit outside is enough to lose the click for good; coming back does not restore it,
    // though defocus still follows.
    driver.move(centre + Point{51, 0});
    driver.move(centre);
    driver.release();
    EXPECT_THAT(taken(), ElementsAre("focus", "defocus"));

    driver.drag(centre + Point{51, 0}, centre);
    EXPECT_THAT(taken(), IsEmpty());

    // An invisible node is still focused and defocused but not clicked, while an inactive one
    // hears nothing.
    node->visible = false;
    driver.tap(centre);
    EXPECT_THAT(taken(), ElementsAre("focus", "defocus"));

    node->active = false;
    driver.tap(centre);
    EXPECT_THAT(taken(), IsEmpty());
}

TEST_F(Events, APointIsRelativeToTheSumOfPositionsWhateverTheAncestorsScale) {
    const auto parent = root.add<Node>();
    parent->moveTo(20, 30);
    parent->setScale(0.5);
    const auto node = button(*parent);
    node->moveTo(100, 0);
    node->setScale(2);
    Point clicked;
    node->click = [&](Point point) { clicked = point; };
    // The positions add up to (120, 30) and the parent's 0.5 is ignored, so the point is (210 -
    // 120, 35 - 30) = (90, 5). It hits only because the node's own scale of 2 widens its half from
    // 50 to 100, and it is not divided by that scale.
    driver.tap(centre + Point{210, 35});
    EXPECT_EQ(clicked, (Point{90, 5}));
}

TEST_F(Events, NothingConsumesAPressButBackStopsAtItsConsumer) {
    const auto lower = button(root, "lower ");
    const auto upper = button(root, "upper ");
    const auto inner = button(*upper, "inner ");
    driver.press(centre);
    // The topmost sibling comes first and a parent before its children. Back goes the other way
    // within a branch, from child to parent, until one returns true.
    EXPECT_THAT(taken(), ElementsAre("upper focus", "inner focus", "lower focus"));

    for (Node* node : std::initializer_list<Node*>{&root, lower.get(), upper.get(), inner.get()}) {
        node->backPressed = [&, node] {
            trace.push_back(node->identifier);
            return node == upper.get();
        };
        node->keyPressed = noting(node->identifier);
        node->postPause = noting(node->identifier);
    }
    driver.back();
    EXPECT_THAT(taken(), ElementsAre("inner ", "upper "));

    // An inactive node still gets the key itself but its children do not, whereas the pause leaves
    // it out along with them.
    upper->active = false;
    driver.type("a");
    EXPECT_THAT(taken(), ElementsAre("upper ", "lower ", "root"));
    driver.pause();
    EXPECT_THAT(taken(), ElementsAre("lower ", "root"));
}

TEST_F(Events, SwipesAreNamedForWhereTheContentComesFrom) {
    const auto named = [this](const char* name) {
        return [this, name](double speed) {
            trace.push_back(fmt::format("{} {}", name, speed));
            return false;
        };
    };
    root.swipeLeft = named("left");
    root.swipeRight = named("right");
    root.swipeUp = named("up");
    root.swipeDown = named("down");
    // The larger axis decides, and a tie such as (0.5, 0.5) goes to the vertical one. Moving right
    // is "left", as the content comes from there. A tap is a swipe of speed 0 and ends up as "down
    // 0".
    for (const Point direction : {Point{1, 0.5}, {-0.5, 0}, {0.5, 0.5}, {0, -1}})
        root.swipe(direction);
    driver.tap(centre);
    EXPECT_THAT(trace, ElementsAre("left 1", "right 0.5", "up 0.5", "down 1", "down 0"));
}

TEST_F(Events, OnlyTheTargetCanTakeASwipeInPlaceOfTheRelease) {
    const auto node = button(root);
    // The node would take the swipe, but the swipe's target here is the root, so the click still
    // comes. Once the root takes it, the click is dropped and the defocus stays.
    node->swipeDown = [] { return true; };
    driver.tap(centre);
    EXPECT_THAT(taken(), ElementsAre("focus", "click", "defocus"));
    root.swipeDown = node->swipeDown;
    driver.tap(centre);
    EXPECT_THAT(taken(), ElementsAre("focus", "defocus"));
}

TEST_F(Events, AFlingKeepsTheSpeedOfTheLastMoments) {
    struct Case {
        std::vector<std::pair<Milliseconds, double>> moves;
        Milliseconds rest;
        double speed; // in layout units a frame
    };
    // A move shorter than a frame counts as a full one, so 20 in 5 ms gives 20, while 60 in 50 ms
    // gives 60 / 50 * 16.66 = 19.992. The top is 38.4. A faster earlier move fades over 60 ms of
    // rest: after 6 ms it is 0.9 * 30 + 0.1 * 10 = 28, and after 100 ms only the last 10 is left.
    // A move that turns back counts alone.
    const Case cases[] = {
        {{{5ms, 20}}, 0ms, 20},
        {{{50ms, 60}}, 0ms, 19.992},
        {{{16ms, 100}}, 0ms, 38.4},
        {{{16ms, 30}, {16ms, 10}}, 6ms, 28},
        {{{16ms, 30}, {16ms, 10}}, 30ms, 20},
        {{{16ms, 30}, {16ms, 10}}, 100ms, 10},
        {{{16ms, 30}, {16ms, -5}}, 0ms, -5},
    };
    Point fling;
    root.preSwipe = [&](Point direction) { fling = direction; };
    for (const Case& each : cases) {
        double x = 100;
        send(1s, x, host::TouchAction::press);
        for (const auto& [after, distance] : each.moves)
            send(after, x += distance, host::TouchAction::move);
        // Released at x 0, far from the last move: the place of the release must not enter into
        // the speed.
        send(each.rest, 0, host::TouchAction::release);
        EXPECT_NEAR(fling.x * 38.4, each.speed, 1e-6) << "case " << &each - cases;
    }
}

TEST_F(Events, AStealerResetsTheOthersAndKeepsThePointerUntilTheRelease) {
    const auto other = button(root, "other ");
    const auto stealer = button(root, "stealer ");
    driver.press(centre);
    trace.clear();
    stealPointers(*stealer);
    EXPECT_THAT(taken(), ElementsAre("other defocus"));

    // While the pointer is stolen even the root's drag hook stays silent; the click goes to the
    // stealer, and the release ends the theft.
    root.absoluteDrag = noting("root drag");
    driver.move(centre);
    driver.release();
    EXPECT_THAT(taken(), ElementsAre("stealer click", "stealer defocus"));
    EXPECT_EQ(pointerStealer(), nullptr);
}

TEST_F(Events, TwoFingersAreAPinchAndNoPress) {
    const auto node = button(root);
    node->moveTo(10, 20);
    const auto told = [this](const char* name) {
        return [this, name](const Pinch& pinch) {
            trace.push_back(fmt::format("{} {},{} {}", name, pinch.centre.x, pinch.centre.y, pinch.distance));
        };
    };
    node->pinchrelativePress = told("press");
    node->pinchrelativeDrag = told("drag");
    node->pinchrelativeRelease = told("release");
    driver.pinch(centre, 40, 80, 16ms);
    // The centre is relative to the node at (10, 20), hence -10,-20. The button's focus and click
    // would be in the trace too if the fingers counted as a press.
    EXPECT_THAT(trace, ElementsAre("press -10,-20 40", "drag -10,-20 40", "drag -10,-20 80", "release -10,-20 80"));
}

} // namespace
} // namespace vosa::scene
