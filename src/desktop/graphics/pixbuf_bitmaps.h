#pragma once

#include "host/bitmap.h"

namespace vosa::desktop {

// Reads, writes and resamples PNG and JPEG pictures with gdk-pixbuf. Any thread may use it.
class PixbufBitmaps final : public host::BitmapFunctions {
public:
    std::optional<host::Bitmap> decode(std::string_view encoded) const override;
    std::optional<PixelSize> measure(std::string_view encoded) const override;
    std::optional<std::string> encode(const host::Bitmap& bitmap, host::ImageFormat format) const override;
    std::optional<host::Bitmap> scale(const host::Bitmap& bitmap, PixelSize size) const override;
};

// A photo, turned the way it was taken and shrunk to fit the given size.
std::optional<host::Bitmap> decodePhoto(std::string_view encoded, PixelSize atMost);

} // namespace vosa::desktop
