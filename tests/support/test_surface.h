#pragma once

#include "host/bitmap.h"

#include <memory>

namespace vosa::desktop {
class GlWindow;
}

namespace vosa::test {

// A real GL surface that needs no display. Software rendering is slow, so the frames that nobody looks at can be sent
// to a target of one pixel: all their calls are made, and layers are rendered in full.
class TestSurface {
public:
    explicit TestSurface(PixelSize size);
    ~TestSurface();

    void keepPixels(bool keep);
    host::Bitmap readPixels() const;

private:
    std::unique_ptr<desktop::GlWindow> window_;
    unsigned discard_ = 0; // a framebuffer, which goes with the context
};

} // namespace vosa::test
