/*
 * Checks when tweens and timers write their values and call their completions, and what delay,
 * pause, stop and a lost target do to them. Most tests step an animator of their own by hand after
 * moving the host's clock, so each elapsed time is exact to the millisecond. The last two go
 * through nodes and the driver's frames instead, where it also matters whether a frame comes at
 * all.
 */
#include "scene/scene_test.h"

namespace vosa::scene {
namespace {

class Animating : public SceneTest {
protected:
    // The clock must move before the step, since the step works from the time it finds.
    void stepAfter(Milliseconds time) {
        driver.host.advanceClock(time);
        anim.step();
    }

    Animator anim;
    Property& x = root.position.x;
};

TEST(Easing, EachCurveFollowsItsFormula) {
    // The end is listed because some curves miss 1: outExpo stops at 1 - 2^-10 = 0.999023 and
    // inOutExpo at 1 - 2^-11 = 0.999512.
    struct Case {
        const Easing& ease;
        double quarter, threeQuarters, end = 1;
    };
    const Case cases[] = {
        {linear, 0.25, 0.75},
        {inQuad, 0.0625, 0.5625},
        {outQuad, 0.4375, 0.9375},
        {inOutQuad, 0.125, 0.875},
        {inCubic, 0.015625, 0.421875},
        {outCubic, 0.578125, 0.984375},
        {inOutCubic, 0.0625, 0.9375},
        {inQuart, 0.003906, 0.316406},
        {outQuart, 0.683594, 0.996094},
        {inOutQuart, 0.03125, 0.96875},
        {inSine, 0.07612, 0.617317},
        {outSine, 0.382683, 0.92388},
        {inOutSine, 0.146447, 0.853553},
        {inExpo, 0.005524, 0.176777},
        {outExpo, 0.823223, 0.994476, 0.999023},
        {inOutExpo, 0.015625, 0.984375, 0.999512},
        {inCirc, 0.031754, 0.338562},
        {outCirc, 0.661438, 0.968246},
        {inOutCirc, 0.066987, 0.933013},
        {inElastic, 0.000577, -0.018478, 0.994522},
        {outElastic, 0.981522, 1.000577, 0.999029},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(&each - cases);
        EXPECT_NEAR(each.ease(10, 12, 0.25), 10 + 2 * each.quarter, 1e-5);
        EXPECT_NEAR(each.ease(10, 12, 0.75), 10 + 2 * each.threeQuarters, 1e-5);
        EXPECT_NEAR(each.ease(10, 12, 1), 10 + 2 * each.end, 1e-5);
    }
}

TEST_F(Animating, ADelayHoldsTheStartAndAPauseHoldsTheMiddle) {
    x = 0.1;
    anim.animate({to(x, 100.3)}, {.time = 100ms, .start = 50ms, .onComplete = noting("done")});
    // The start value was taken when the tween was made, so this write is lost at the next step.
    // During the delay x sits a hair above 0.1: 0.001 of a travel of 100.2.
    x = 70;
    stepAfter(40ms);
    EXPECT_NEAR(x, 0.101, 1e-4);

    // 100 ms have passed and 50 of them were delay, so the tween is halfway: 0.1 + 100.2 / 2 =
    // 50.2. The paused second does not count.
    stepAfter(60ms);
    anim.pause();
    stepAfter(1s);
    EXPECT_DOUBLE_EQ(x, 50.2);

    anim.resume();
    stepAfter(49ms);
    EXPECT_THAT(trace, IsEmpty());
    stepAfter(1ms);
    EXPECT_EQ(x, 100.3);
    EXPECT_THAT(trace, ElementsAre("done"));
    EXPECT_TRUE(anim.isIdle());
}

TEST_F(Animating, CompletionsRunNewestFirstAfterEveryWrite) {
    anim.animate({to(x, 5)}, {.onComplete = noting("older")});
    // The newer completion already sees the older tween's final 5, and a count of 1, because it
    // has left the list itself while the older one has not.
    anim.after(0ms, [&] { trace.push_back(fmt::format("newer {} {}", x.get(), anim.count())); });
    anim.step();
    EXPECT_THAT(trace, ElementsAre("newer 5 1", "older"));
}

TEST_F(Animating, StopCancelsAllButCountsTheOlderUntilTheirTimeIsUp) {
    for (const Milliseconds time : {100ms, 200ms, 300ms})
        anim.animate({to(x, 100)}, {.time = time, .onComplete = noting("done")});
    // The newest goes at once. The tweens of 100 and 200 ms stay in the count until their times
    // pass, but neither writes x nor completes.
    anim.stop();
    EXPECT_EQ(anim.count(), 2u);
    stepAfter(100ms);
    EXPECT_EQ(anim.count(), 1u);
    stepAfter(100ms);
    EXPECT_TRUE(anim.isIdle());
    EXPECT_EQ(x, 0);
    EXPECT_THAT(trace, IsEmpty());
}

TEST_F(Animating, WhatACompletionStartsAfterAStopRunsItsFullTime) {
    anim.after(10ms, noting("dropped"));
    // Being newer, this completion runs first, and its stop drops the other one due in the same
    // step. The timer it starts afterwards is not touched by that stop.
    anim.after(10ms, [&] {
        anim.stop();
        anim.after(100ms, noting("new"));
    });
    stepAfter(10ms);
    stepAfter(99ms);
    EXPECT_THAT(trace, IsEmpty());
    stepAfter(1ms);
    EXPECT_THAT(trace, ElementsAre("new"));
}

TEST_F(Animating, ATweenOutlivesItsTargetHarmlessly) {
    // The test's only pointer to the node ends with this statement, while the tween still has 100
    // ms to run.
    anim.animate({to(make<Node>()->alpha, 0)}, {.time = 100ms, .onComplete = noting("done")});
    driver.frame();
    stepAfter(100ms);
    EXPECT_THAT(trace, ElementsAre("done"));
}

TEST_F(Animating, TweensKeepFramesComingAndTimersWaitForOne) {
    root.anim.animate({to(x, 1)}, {.time = 5s, .onComplete = noting("tween")});
    root.anim.after(6s, noting("soon"));
    root.anim.after(8s, noting("late"));
    // Frames go on long enough after the tween to reach 6 s but not 8 s, so the last timer waits
    // for the frame that the tap brings.
    driver.pass(1min);
    EXPECT_THAT(taken(), ElementsAre("tween", "soon"));
    driver.tap(centre);
    EXPECT_THAT(taken(), ElementsAre("late"));
}

TEST_F(Animating, ShowOvertakesHideAndActivatesTheSubtree) {
    const auto panel = root.add<Node>();
    const auto child = panel->add<Node>();
    panel->hide(100ms, noting("hidden"));
    driver.pass(200ms);
    EXPECT_FALSE(panel->visible || child->active);

    panel->hide(100ms, noting("overtaken"));
    // The show replaces the running hide, whose completion is then never called.
    panel->show(100ms, noting("shown"));
    driver.pass(200ms);
    EXPECT_TRUE(panel->visible && child->active);
    EXPECT_EQ(panel->alpha, 1);
    EXPECT_THAT(trace, ElementsAre("hidden", "shown"));
}

} // namespace
} // namespace vosa::scene
