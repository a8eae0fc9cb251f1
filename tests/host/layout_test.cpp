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

} // namespace
} // namespace vosa::host
