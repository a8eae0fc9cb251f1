#pragma once

#include "host/bitmap.h"

#include <memory>

namespace vosa::desktop {
class GlWindow;
}

namespace vosa::test {

// Where the frames go: to a surface that nobody sees, or each one whole to a window on the display, with no vertical
// sync, for a benchmark.
enum class Display { offscreen, window };

// A real GL surface that needs no display. Software rendering is slow, so the frames that nobody looks at can be sent
// to a target of one pixel: all their calls are made, and layers are rendered in full.
class TestSurface {
public:
    explicit TestSurface(PixelSize size, Display display = Display::offscreen);
    ~TestSurface();

    // A window draws every frame whole.
    void keepPixels(bool keep);
    void present();
    host::Bitmap readPixels() const;

private:
    std::unique_ptr<desktop::GlWindow> window_;
    Display display_;
    unsigned discard_ = 0; // a framebuffer, which goes with the context
};

} // namespace vosa::test
