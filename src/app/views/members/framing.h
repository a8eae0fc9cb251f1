#pragma once

#include "base/geometry.h"
#include "host/bitmap.h"

namespace vosa::app {

// The size that a photo is kept at. One that is larger than the screen is made just to cover it, or else, on iOS, only
// to fit a texture.
enum class Preparation { coverScreen, fitTexture };
PixelSize preparedSize(PixelSize photo, Size screen, Preparation preparation);

// The photo at that size, if there is memory for it.
std::optional<host::Bitmap> prepare(host::Bitmap photo, Size screen, Preparation preparation);

// The place nearest to `centre` at which a photo of that size covers the window.
Point clampToCover(Point centre, Size photo, Rect window);

} // namespace vosa::app
