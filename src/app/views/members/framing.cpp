#include "app/views/members/framing.h"

namespace vosa::app {
namespace {

constexpr int kLongestSide = 2048;
constexpr int kLongestSideOnIos = 2000;

// These two set the limiting side exactly, where a division in doubles could fall a pixel short.
PixelSize withWidth(PixelSize photo, int width) {
    return {width, static_cast<int>(std::max<std::int64_t>(std::int64_t{photo.height} * width / photo.width, 1))};
}

PixelSize withHeight(PixelSize photo, int height) {
    return {static_cast<int>(std::max<std::int64_t>(std::int64_t{photo.width} * height / photo.height, 1)), height};
}

PixelSize fitted(PixelSize photo, int side) {
    return photo.width > photo.height ? withWidth(photo, side) : withHeight(photo, side);
}

double clampAxis(double centre, double length, double start, double end) {
    if (centre + length / 2 < end)
        return end - length / 2;
    return std::min(centre, start + length / 2);
}

} // namespace

PixelSize preparedSize(PixelSize photo, Size screen, Preparation preparation) {
    if (preparation == Preparation::fitTexture)
        return std::max(photo.width, photo.height) > kLongestSideOnIos ? fitted(photo, kLongestSideOnIos) : photo;
    if (photo.width <= screen.width && photo.height <= screen.height)
        return photo;

    const PixelSize covering = photo.width / screen.width < photo.height / screen.height
                                   ? withWidth(photo, host::wholePixels(screen.width))
                                   : withHeight(photo, host::wholePixels(screen.height));
    return std::max(covering.width, covering.height) > kLongestSide ? fitted(photo, kLongestSide) : covering;
}

std::optional<host::Bitmap> prepare(host::Bitmap photo, Size screen, Preparation preparation) {
    const PixelSize size = preparedSize({photo.width(), photo.height()}, screen, preparation);
    if (size.width == photo.width() && size.height == photo.height())
        return photo;
    auto scaled = photo.scale(size.width, size.height);
    return scaled ? std::optional(std::move(*scaled)) : std::nullopt;
}

Point clampToCover(Point centre, Size photo, Rect window) {
    return {clampAxis(centre.x, photo.width, window.x, window.x + window.width),
            clampAxis(centre.y, photo.height, window.y, window.y + window.height)};
}

} // namespace vosa::app
