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

bool isNarrowerThan(const Layout& layout, Size area) {
    return area.width / area.height < layout.screenWidth / layout.screenHeight;
}

void stretchOver(Layout& layout, Size area) {
    layout.layoutWidth = area.width;
    layout.layoutHeight = area.height;
    layout.layoutScale = {layout.screenWidth / area.width, layout.screenHeight / area.height};
}

} // namespace

Layout Layout::forScreen(PixelSize screen) {
    return {.screenWidth = kDesignWidth, .screenHeight = designHeight(screen.width, screen.height)};
}

Size Layout::fitSurface(Size surface, SysFunctions& sys) {
    if (statusBarActive)
        surface = {layoutWidth, layoutHeight};
    log("sys.onSizeChanged({:.14g}, {:.14g}) - {:.14g}, {:.14g}", surface.width, surface.height, layoutWidth,
        layoutHeight);

    if (!statusBarActive && isNarrowerThan(*this, surface)) {
        sys.setFullscreen(false);
        statusBarActive = true;
    }
    stretchOver(*this, surface);
    if (statusBarActive)
        return surface;

    if (layoutScale.x != layoutScale.y) {
        const double scale = std::max(layoutScale.x, layoutScale.y);
        layoutScale = {scale, scale};
        layoutWidth = std::floor(screenWidth * (1 / scale));
        layoutHeight = std::floor(screenHeight * (1 / scale));
    }
    layoutOffset = {(surface.width - layoutWidth) / 2, (surface.height - layoutHeight) / 2};
    return surface;
}

void Layout::changeScreenSize(Size area, StatusBar statusBar, SysFunctions& sys) {
    log("sys.changeScreenSize({:.14g}, {:.14g}) - {:.14g}, {:.14g} | {:.14g}, {:.14g}", area.width, area.height,
        layoutWidth, layoutHeight, screenWidth, screenHeight);
    const PixelSize screen = sys.getScreenSize();

    const bool shown = statusBar == StatusBar::shown;
    statusBarActive = isNarrowerThan(*this, area) || shown;
    if (statusBarActive)
        log("enable statusbar");
    sys.setFullscreen(!statusBarActive);
    if (shown != statusBarActive)
        sys.setFullscreen(!shown);

    screenWidth = kDesignWidth;
    screenHeight = designHeight(area.width, area.height);
    stretchOver(*this, area);
    layoutOffset = {(screen.width - area.width) / 2, (screen.height - area.height) / 2};
}

} // namespace vosa::host
