#pragma once

#include "base/c_ptr.h"
#include "host/bitmap.h"

#include <cairo.h>

#include <functional>

// Where Cairo and the app's bitmaps meet.
namespace vosa::desktop {

using Cairo = CPtr<cairo_t, cairo_destroy>;
using Surface = CPtr<cairo_surface_t, cairo_surface_destroy>;

// A copy of the pixels.
Surface toSurface(const host::Bitmap& bitmap);

// Has Cairo draw over a bitmap, in the bitmap's own coordinates and within the given area of it.
void drawInto(host::Bitmap& target, Rect area, const std::function<void(cairo_t*)>& draw);

inline Rect areaOf(const host::Bitmap& bitmap) {
    return {0, 0, double(bitmap.width()), double(bitmap.height())};
}

void setSource(cairo_t* cairo, host::Rgba color);

} // namespace vosa::desktop
