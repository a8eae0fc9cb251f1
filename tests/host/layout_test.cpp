#include "support/host_test.h"

namespace vosa::host {
namespace {

using testing::ElementsAre;

Size drawnSize(const Layout& layout) {
    return {layout.layoutWidth, layout.layoutHeight};
}

TEST(Layout, FitsTheFirstSurface) {
    const struct {
        PixelSize screen;
        double screenHeight;
        bool statusBar;
        Size drawn;
        Point scale;
        Point offset;
    } cases[] = {
        {{1080, 1920}, 853.3333, false, {1080, 1920}, {0.4444, 0.4444}, {0, 0}},
        {{1080, 2160}, 854, true, {1080, 2160}, {0.4444, 0.3954}, {0, 0}},
        {{720, 1280}, 853.3333, false, {719, 1279}, {0.6667, 0.6667}, {0.5, 0.5}},
        {{480, 800}, 800, false, {480, 800}, {1, 1}, {0, 0}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.screen.height);
        test::TestSys sys({}, expected.screen);
        Layout layout = Layout::forScreen(expected.screen);
        layout.fitSurface({double(expected.screen.width), double(expected.screen.height)}, sys);

        EXPECT_NEAR(layout.screenHeight, expected.screenHeight, 1e-4);
        EXPECT_EQ(layout.statusBarActive, expected.statusBar);
        EXPECT_EQ(drawnSize(layout), expected.drawn);
        EXPECT_NEAR(layout.layoutScale.x, expected.scale.x, 1e-4);
        EXPECT_NEAR(layout.layoutScale.y, expected.scale.y, 1e-4);
        EXPECT_EQ(layout.layoutOffset, expected.offset);
    }
}

TEST(Layout, ForgetsAnOffsetThatIsNoLongerNeeded) {
    test::TestSys sys({}, {480, 800});
    Layout layout = Layout::forScreen(sys.screen);
    layout.fitSurface({600, 800}, sys);
    EXPECT_EQ(layout.toLayoutPoint({60, 10}), (Point{0, 10}));
    layout.fitSurface({480, 800}, sys);
    EXPECT_EQ(layout.layoutOffset, Point());
}

TEST(Layout, ATallScreenKeepsItsStatusBar) {
    test::TestSys sys({}, {1080, 2160});
    Layout layout = Layout::forScreen(sys.screen);
    layout.fitSurface({1080, 2160}, sys);
    EXPECT_EQ(layout.fitSurface({1080, 2097}, sys), (Size{1080, 2160}));

    layout.changeScreenSize({1080, 2079}, StatusBar::shown, sys);
    EXPECT_EQ(drawnSize(layout), (Size{1080, 2079}));
    EXPECT_EQ(layout.layoutOffset, (Point{0, 40.5}));

    sys.fullscreenCalls.clear();
    layout.changeScreenSize({1080, 2160}, StatusBar::hidden, sys);
    EXPECT_THAT(sys.fullscreenCalls, ElementsAre(false, true));
    EXPECT_TRUE(layout.statusBarActive);
    EXPECT_EQ(layout.layoutOffset, Point());
}

// A desktop window is a screen that the user resizes. Whatever it is given, and however often, the design fills as much
// of it as it can without being stretched, even while the status bar is asked for.
TEST(Layout, AResizedWindowIsFittedUndistortedEachTime) {
    test::TestSys sys({}, {480, 854});
    Layout layout = Layout::forScreen(sys.screen);
    layout.fitSurface({480, 854}, sys);
    layout.changeScreenSize({480, 822}, StatusBar::shown, sys);
    ASSERT_TRUE(layout.statusBarActive);

    const auto fitsUndistorted = [&](Size drawn, Point offset) {
        EXPECT_EQ(layout.layoutScale.x, layout.layoutScale.y);
        EXPECT_EQ(drawnSize(layout), drawn);
        EXPECT_EQ(layout.layoutOffset, offset);
        // The far corner is the design's, to within a pixel that the whole pixels lost.
        const Point corner = layout.toLayoutPoint(offset + Point{drawn.width, drawn.height});
        EXPECT_NEAR(corner.x, layout.screenWidth, layout.layoutScale.x);
        EXPECT_NEAR(corner.y, layout.screenHeight, layout.layoutScale.y);
    };
    const struct {
        PixelSize window;
        Size drawn;
        Point offset;
    } steps[] = {
        {{267, 647}, {267, 457}, {0, 95}},
        {{480, 854}, {480, 822}, {0, 16}},
        {{600, 854}, {498, 854}, {51, 0}},
        {{480, 854}, {480, 822}, {0, 16}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.window.width);
        sys.screen = step.window;
        EXPECT_EQ(layout.fitSurface({double(step.window.width), double(step.window.height)}, sys),
                  (Size{double(step.window.width), double(step.window.height)}));
        fitsUndistorted(step.drawn, step.offset);
        // The same size again changes nothing.
        layout.fitSurface({double(step.window.width), double(step.window.height)}, sys);
        fitsUndistorted(step.drawn, step.offset);
    }

    // Leaving the sign-on in a narrow window keeps the status bar, as on a phone, but not a stretched design.
    sys.screen = {267, 647};
    layout.fitSurface({267, 647}, sys);
    layout.changeScreenSize({267, 647}, StatusBar::hidden, sys);
    EXPECT_TRUE(layout.statusBarActive);
    EXPECT_EQ(layout.screenHeight, 854);
    fitsUndistorted({267, 475}, {0, 86});

    // Asked for the whole of a wide window, it shows the screen that it started with, which fills it once more when
    // the window has that screen's size again.
    sys.screen = {700, 854};
    layout.fitSurface({700, 854}, sys);
    layout.changeScreenSize({700, 854}, StatusBar::hidden, sys);
    EXPECT_FALSE(layout.statusBarActive);
    EXPECT_EQ(layout.screenHeight, 854);
    fitsUndistorted({480, 854}, {110, 0});

    sys.screen = {480, 854};
    layout.fitSurface({480, 854}, sys);
    fitsUndistorted({480, 854}, {0, 0});
}

// GL counts the viewport's corner from the bottom, in whole pixels; a window counts from the top.
TEST(Layout, TellsThePixelsThatTheFrameCovers) {
    test::TestSys sys({}, {720, 1280});
    Layout layout = Layout::forScreen(sys.screen);
    layout.fitSurface({720, 1280}, sys);
    EXPECT_EQ(layout.viewport(), (Rect{0, 0, 719, 1279}));
    EXPECT_EQ(layout.drawnArea(1280), (Rect{0, 1, 719, 1279}));
}

// A window that is squeezed may report a surface of nothing, which would make every scale endless.
TEST(Layout, ASurfaceOfNothingIsLaidOutAsAPixel) {
    test::TestSys sys({}, {480, 854});
    Layout layout = Layout::forScreen(sys.screen);
    layout.fitSurface({480, 854}, sys);
    for (const PixelSize window : {PixelSize{1, 1}, PixelSize{0, 0}, PixelSize{300, 0}}) {
        SCOPED_TRACE(window.height);
        sys.screen = window;
        layout.fitSurface({double(window.width), double(window.height)}, sys);
        EXPECT_GE(layout.viewport().width, 1);
        EXPECT_GE(layout.viewport().height, 1);
        EXPECT_TRUE(std::isfinite(layout.layoutScale.x) && std::isfinite(layout.layoutScale.y));
        layout.changeScreenSize({double(window.width), double(window.height)}, StatusBar::hidden, sys);
        EXPECT_TRUE(std::isfinite(layout.screenHeight) && std::isfinite(layout.layoutScale.y));
        EXPECT_GE(layout.layoutWidth, 1);
    }
}

} // namespace
} // namespace vosa::host
