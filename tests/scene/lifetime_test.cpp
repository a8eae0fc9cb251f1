/*
 * Follows nodes, textures and whole scenes from their making to their end, with hooks that write
 * to the shared trace in the order in which they run. Removal is only asked for by removeSelf and
 * carried out after a frame has been drawn, so the tests drive frames between asking and checking.
 * Several hooks change the tree, or themselves, while they run, to show what the scene puts up
 * with in the middle of a frame.
 */
#include "scene/circle.h"
#include "scene/fbo_ref.h"
#include "scene/focusable.h"
#include "scene/frame_driver.h"
#include "scene/gl/gl_resources.h"
#include "scene/label.h"
#include "scene/scene_test.h"

namespace vosa::scene {
namespace {

using Lifetimes = SceneTest;

TEST_F(Lifetimes, ARemovedNodeIsUnloadedAfterTheFrameAndAgainAtItsRelease) {
    auto panel = root.add<Node>();
    panel->onUnload = noting("panel");
    panel->add<Node>()->onUnload = noting("child");
    root.postDraw = noting("drawn");

    panel->removeSelf();
    // Until the frame has been drawn the panel keeps its parent and its place among the children.
    EXPECT_EQ(panel->parent(), &root);
    driver.frame();
    EXPECT_THAT(taken(), ElementsAre("drawn", "child", "panel"));
    EXPECT_THAT(root.children(), IsEmpty());

    // Letting go of the last pointer unloads nothing on the spot: "drawn" still comes first below.
    // This time the panel comes before its child, the reverse of the order at the removal.
    panel = nullptr;
    driver.frame();
    EXPECT_THAT(taken(), ElementsAre("drawn", "panel", "child"));
    // The one node left is the root.
    EXPECT_EQ(Scene::instance().nodeCount(), 1u);
}

TEST_F(Lifetimes, ARemovalAskedForDuringTheRemovalsIsDropped) {
    const auto bystander = root.add<Node>();
    const auto node = root.add<Node>();
    node->onUnload = bystander->guarded([&] { bystander->removeSelf(); });
    node->removeSelf();
    driver.pass(100ms);
    // The bystander was hidden at once but keeps its place, even though several more frames have
    // passed: the request is dropped, not put off.
    EXPECT_THAT(root.children(), ElementsAre(bystander));
    EXPECT_FALSE(bystander->visible);
    // The node is unloaded again at its release, which may come when this function's locals are
    // gone, and the hook refers to them.
    node->onUnload = nullptr;
}

TEST_F(Lifetimes, AButtonMayDropItsOwnScreenAndReplaceItsOwnCallback) {
    root.add<Focusable>()->click = noting("beneath");
    Focusable& button = *root.add<Node>("screen")->add<Focusable>();
    button.defocus = noting("defocus");
    // The string is too long to be stored inside the string object, so it lives on the heap and
    // goes when the callback is destroyed. Reading it after click is cleared needs the running
    // callback to be kept alive, as the button must be after it is detached.
    button.click = [this, &button, word = std::string(100, 'x')] {
        root.detachChildren();
        button.click = nullptr;
        trace.push_back(word.substr(99));
    };
    driver.tap(centre);
    // The tap ends with the button, although its screen is gone: "beneath" is not noted.
    EXPECT_THAT(trace, ElementsAre("x", "defocus"));
    EXPECT_EQ(Scene::instance().nodeCount(), 1u);
}

TEST_F(Lifetimes, HiddenNodesAreSteppedByAtMostSixtyMillisecondsAndNewOnesWaitAFrame) {
    const auto node = root.add<Node>();
    node->visible = node->active = false;
    node->preDraw = noting("drawn");
    node->step = [this](double time) {
        trace.push_back(fmt::to_string(time));
        root.add<Node>()->step = noting("new");
    };
    driver.host.advanceClock(5s);
    driver.frame();
    driver.frame();
    // The five seconds count as 60 ms. The node made in the first frame takes its first step in
    // the second, and the one made in the second has not stepped yet, so "new" appears once.
    EXPECT_THAT(trace, ElementsAre("60", "16", "new"));
}

TEST_F(Lifetimes, EveryNodeStepsToTheTimeAtTheStartOfTheFrame) {
    // The first step is slow enough for the clock to move on, and makes a node, which waits for the next frame.
    const auto slow = root.add<Node>();
    const auto later = root.add<Node>();
    const auto noteTime = [this](std::string name) {
        return [this, name](double time) { trace.push_back(fmt::format("{} {}", name, time)); };
    };
    // The hook holds a plain pointer, since a shared one would let the node own itself through its
    // own step.
    slow->step = [this, noteTime, slow = slow.get()](double time) {
        noteTime("slow")(time);
        driver.host.advanceClock(7ms);
        root.add<Node>()->step = noteTime("new");
        slow->step = noteTime("slow");
    };
    later->step = noteTime("later");
    driver.frame();
    driver.frame();
    // The 7 ms that pass during the first step are not seen by the later node in that frame. They
    // are added to the next one, for old and new nodes alike: 16 + 7 = 23.
    EXPECT_THAT(trace, ElementsAre("slow 16", "later 16", "slow 23", "later 23", "new 23"));
}

TEST_F(Lifetimes, EveryTextureGoesWithItsNodes) {
    const auto screen = root.add<Node>();
    const auto layer = screen->add<FboObject>("layer");
    layer->add<Circle>("dot", Size{40, 40}, kRed, CircleShadows{.shadow = true, .innershadow = true});
    screen->add<Label>("Tere", 20, host::defaultFont());
    screen->add<FboRef>(*layer);
    driver.frame();
    EXPECT_EQ(GlResources::instance().textureCount(), 5u);

    screen->removeSelf();
    driver.pass(100ms);
    // The screen and the layer are still held by this test, so the textures go with the removal
    // and do not wait for the nodes' release.
    EXPECT_EQ(GlResources::instance().textureCount(), 0u);
}

TEST_F(Lifetimes, AThrowingCallbackCostsOneFrameAndNoRemoval) {
    driver.host.log.expectError("broken step");
    root.add<Node>()->removeSelf();
    root.step = [this] {
        // Cleared before the throw, so that the second frame runs through and can carry out the
        // removal that the first one missed.
        root.step = nullptr;
        throw std::runtime_error("broken step");
    };
    driver.frame();
    EXPECT_EQ(root.children().size(), 1u);
    driver.frame();
    EXPECT_THAT(root.children(), IsEmpty());
}

TEST_F(Lifetimes, ScenesFadeInOverEachOtherAndClosingTheLastEndsTheProcess) {
    Scene& scene = Scene::instance();
    root.add<Rectangle>(screenSize(), kRed);
    scene.openScene(make<Rectangle>(screenSize(), kBlue));
    driver.pass(109ms);
    // The blue scene is three quarters in: 0.75 * 255 is about 191, and the remaining quarter of
    // red is 64. The scene beneath is already inactive.
    EXPECT_THAT(at(0, 0), isColor({64, 0, 191}));
    EXPECT_FALSE(root.active);
    driver.settle();
    EXPECT_THAT(at(0, 0), isColor(kBlue));

    scene.closeScene();
    driver.settle();
    EXPECT_THAT(at(0, 0), isColor(kRed));
    EXPECT_TRUE(root.active);
    EXPECT_FALSE(driver.host.sys.exited);
    scene.closeScene();
    EXPECT_TRUE(driver.host.sys.exited);
}

TEST_F(Lifetimes, ALaterSizeMovesTheViewportAndKeepsTheRoot) {
    root.add<Rectangle>(screenSize(), kRed);
    FrameDriver::instance().changeScreenSize({480, 800}, host::StatusBar::shown);
    driver.frame();
    EXPECT_EQ(&driver.root(), &root);
    EXPECT_THAT(driver.picture().pixel(240, 25), isColor(kBlack));
    EXPECT_THAT(driver.picture().pixel(240, 427), isColor(kRed));
}

// Staging ignores a phone's repeat of the size it has, but a resized window's drawn area is no repeat of the window.
TEST(FrameDriving, FollowsAResizedWindowInStagingToo) {
    test::Driver driver({.deployment = {.environment = host::Environment::staging}});
    for (const PixelSize window : {PixelSize{600, 854}, PixelSize{480, 854}}) {
        driver.host.sys.screen = window;
        driver.host.sys.onSizeChanged.fire(window);
    }
    // An offset left over from the wider window would show here if the second size were passed
    // over.
    EXPECT_EQ(host::layout().layoutOffset, Point());
    EXPECT_EQ(driver.host.log.count("sys.onSizeChanged("), 3);
}

} // namespace
} // namespace vosa::scene
