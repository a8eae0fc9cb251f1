#pragma once

#include "host/bitmap.h"

namespace vosa::host {

// In pixels. With no radius there is none.
struct Shadow {
    double radius = 0;
    double dx = 0;
    double dy = 0;
    Rgba color = kTransparent;

    bool operator==(const Shadow&) const = default;
};

// Rich text that has been laid out at a fixed width, ready to be drawn into bitmaps.
class Picture {
public:
    virtual ~Picture() = default;

    int getWidth() const { return size_.width; }
    int getHeight() const { return size_.height; }

    // Draws it with its top-left corner at (x, y), clipped to the bitmap: a negative y skips that many rows.
    void renderToBitmap(Bitmap& target, double x = 0, double y = 0) const {
        renderToBitmapWithShadow(target, x, y, shadow_);
    }
    void renderToBitmapWithShadow(Bitmap& target, double x, double y, const Shadow& shadow) const;

    // A new bitmap of the picture's own size.
    Result<Bitmap> toBitmap() const;

protected:
    Picture(PixelSize size, Rgba background, Shadow shadow) : size_(size), background_(background), shadow_(shadow) {}

private:
    virtual void drawText(Bitmap& target, int x, int y) const = 0;
    void drawShadow(Bitmap& target, Point origin, const Shadow& shadow) const;

    PixelSize size_;
    Rgba background_;
    Shadow shadow_;
};

} // namespace vosa::host
