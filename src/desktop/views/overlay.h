#pragma once

#include "host/bitmap.h"

// How a painted view gets onto the GL surface. The app's own GL state is left as it was found.
namespace vosa::desktop {

// A picture as a texture.
class Overlay {
public:
    explicit Overlay(const host::Bitmap& picture);
    Overlay(const Overlay&) = delete;
    ~Overlay();

private:
    friend class OverlayProgram;

    unsigned texture_ = 0;
    PixelSize size_;
};

class OverlayProgram {
public:
    OverlayProgram();
    OverlayProgram(const OverlayProgram&) = delete;
    ~OverlayProgram();

    // One texel for each pixel.
    void draw(const Overlay& overlay, Point topLeft, PixelSize surface) const;

private:
    unsigned program_;
};

} // namespace vosa::desktop
