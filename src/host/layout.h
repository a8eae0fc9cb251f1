#pragma once

#include "base/geometry.h"

namespace vosa::host {

class SysFunctions;

// Whether the system's status bar stays on the screen above the app.
enum class StatusBar { hidden, shown };

// How the portrait space that the app is laid out in, 480 units wide, lies on the surface's pixels. While an offscreen
// layer renders, it describes that layer.
struct Layout {
    double screenWidth = 0; // in layout units
    double screenHeight = 0;
    double layoutWidth = 0; // in pixels
    double layoutHeight = 0;
    Point layoutScale;  // layout units per pixel
    Point layoutOffset; // of the drawn area inside the surface, in pixels
    bool statusBarActive = false;

    // The host's whole screen, as it was at the start and when last laid out. A phone's never changes; a desktop
    // window's does, as often as the user drags its edge, and from then on the design of the screen that it started
    // with keeps its proportions in whatever it is given.
    PixelSize startScreen;
    PixelSize screen;
    bool screenResized = false;

    // The layout before the first size event.
    static Layout forScreen(PixelSize screen);

    // Fits the layout to the surface. Gives the size that it went by: its own, while the status bar is shown and the
    // screen is the same.
    Size fitSurface(Size surface, SysFunctions& sys);

    // Lays out anew for a drawn area of the given size. An area narrower than the screen keeps the status bar whatever
    // is asked.
    void changeScreenSize(Size area, StatusBar statusBar, SysFunctions& sys);

    // The pixels that the app's frame covers, whole as GL takes them, with the corner counted from the surface's
    // bottom as GL counts it.
    Rect viewport() const;

    // The same pixels, counted from the top of a surface of that height, as a window counts them.
    Rect drawnArea(double surfaceHeight) const;

    Point toLayoutPoint(Point pixel) const {
        return {(pixel.x - layoutOffset.x) * layoutScale.x, (pixel.y - layoutOffset.y) * layoutScale.y};
    }
};

} // namespace vosa::host
