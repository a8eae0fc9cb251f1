#include "host/layout.h"

#include "host/sys.h"

#include <algorithm>
#include <cmath>

namespace vosa::host {
namespace {

constexpr double kDesignWidth = 480;
constexpr double kMaxDesignHeight = 854;

double designHeight(double width, double height) {
    return std::min(height / (width / kDesignWidth), kMaxDesignHeight);
}

// A surface of nothing would make every scale endless. A window reports one while it is being squeezed.
Size atLeastAPixel(Size area) {
    return {std::max(area.width, 1.0), std::max(area.height, 1.0)};
}

bool isNarrowerThan(const Layout& layout, Size area) {
    return area.width / area.height < layout.screenWidth / layout.screenHeight;
}

void stretchOver(Layout& layout, Size area) {
    layout.layoutWidth = area.width;
    layout.layoutHeight = area.height;
    layout.layoutScale = {layout.screenWidth / area.width, layout.screenHeight / area.height};
}

// The whole design, as large as it fits, in the middle of the area. The reciprocal is taken first: dividing by the
// scale directly would give a pixel more on some screens.
void fitInside(Layout& layout, Size area) {
    stretchOver(layout, area);
    if (layout.layoutScale.x != layout.layoutScale.y) {
        const double scale = std::max(layout.layoutScale.x, layout.layoutScale.y);
        layout.layoutScale = {scale, scale};
        layout.layoutWidth = std::max(std::floor(layout.screenWidth * (1 / scale)), 1.0);
        layout.layoutHeight = std::max(std::floor(layout.screenHeight * (1 / scale)), 1.0);
    }
    layout.layoutOffset = {(area.width - layout.layoutWidth) / 2, (area.height - layout.layoutHeight) / 2};
}

// Notes a screen of another size. Only a window can be given one.
void followScreen(Layout& layout, PixelSize screen) {
    if (screen == layout.screen)
        return;
    layout.screen = screen;
    layout.screenResized = true;
}

} // namespace

Layout Layout::forScreen(PixelSize screen) {
    return {.screenWidth = kDesignWidth,
            .screenHeight = designHeight(screen.width, screen.height),
            .startScreen = screen,
            .screen = screen};
}

// On a phone a smaller surface is the status bar's doing, and the layout keeps its size while the bar is shown. A
// window that was resized is a new screen: the design, as it is, is fitted to it undistorted, whatever the status bar
// is doing, so that it fills the window again however often the window changes.
Size Layout::fitSurface(Size surface, SysFunctions& sys) {
    followScreen(*this, sys.getScreenSize());
    if (statusBarActive && !screenResized)
        surface = {layoutWidth, layoutHeight};
    log("sys.onSizeChanged({:.14g}, {:.14g}) - {:.14g}, {:.14g}", surface.width, surface.height, layoutWidth,
        layoutHeight);
    surface = atLeastAPixel(surface);

    if (screenResized) {
        fitInside(*this, surface);
        return surface;
    }
    if (!statusBarActive && isNarrowerThan(*this, surface)) {
        sys.setFullscreen(false);
        statusBarActive = true;
    }
    if (statusBarActive)
        stretchOver(*this, surface);
    else
        fitInside(*this, surface);
    return surface;
}

void Layout::changeScreenSize(Size area, StatusBar statusBar, SysFunctions& sys) {
    log("sys.changeScreenSize({:.14g}, {:.14g}) - {:.14g}, {:.14g} | {:.14g}, {:.14g}", area.width, area.height,
        layoutWidth, layoutHeight, screenWidth, screenHeight);
    const PixelSize physical = sys.getScreenSize();
    area = atLeastAPixel(area);

    const bool shown = statusBar == StatusBar::shown;
    statusBarActive = isNarrowerThan(*this, area) || shown;
    if (statusBarActive)
        log("enable statusbar");
    sys.setFullscreen(!statusBarActive);
    if (shown != statusBarActive)
        sys.setFullscreen(!shown);

    // A resized window that is asked for the whole of itself shows the screen that it started with, since what is on
    // it was laid out for that.
    followScreen(*this, physical);
    const bool wholeWindow = screenResized && area == Size{double(physical.width), double(physical.height)};
    screenWidth = kDesignWidth;
    screenHeight =
        wholeWindow ? designHeight(startScreen.width, startScreen.height) : designHeight(area.width, area.height);
    const Point areaOffset{(physical.width - area.width) / 2, (physical.height - area.height) / 2};
    if (screenResized) {
        fitInside(*this, area);
        layoutOffset = layoutOffset + areaOffset;
    } else {
        stretchOver(*this, area);
        layoutOffset = areaOffset;
    }
}

Rect Layout::viewport() const {
    return {std::trunc(layoutOffset.x), std::trunc(layoutOffset.y), std::trunc(layoutWidth), std::trunc(layoutHeight)};
}

Rect Layout::drawnArea(double surfaceHeight) const {
    const Rect pixels = viewport();
    return {pixels.x, surfaceHeight - pixels.y - pixels.height, pixels.width, pixels.height};
}

} // namespace vosa::host
