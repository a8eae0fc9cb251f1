/*
 * Makes, changes and uploads pictures held as rows of bytes, four to a pixel or one. Methods that
 * take a colour premultiply it by its alpha, then either replace the pixel through store or blend
 * with it through storeOver; an 8-bit picture keeps the alpha alone. Sizes given as doubles pass
 * wholePixels and isPossible before memory is taken. Decoding, scaling and encoding are left to
 * the runtime's bitmap service.
 */
#include "host/bitmap.h"

#include "base/resource_account.h"
#include "host/runtime.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vosa::host {
namespace {

constexpr double kFarthestPixel = 1 << 28;

Result<Bitmap> loaded(std::optional<Bitmap> bitmap) {
    if (!bitmap)
        return failure("Failed to load bitmap");
    return std::move(*bitmap);
}

// Multiplied in 64 bits: 65536 x 65536 would overflow an int and could slip under the limit.
bool isPossible(PixelSize size) {
    return size.width > 0 && size.height > 0 && std::int64_t(size.width) * size.height <= Bitmap::kMaxPixels;
}

// Scales a level by factor / 255, rounded to the nearest: 200 at alpha 128 gives (25600 + 127) /
// 255 = 100. A factor of 255 leaves the level as it is.
std::uint8_t times(int level, int factor) {
    return (level * factor + 127) / 255;
}

Rgba premultiplied(Rgba color) {
    return {times(color.red, color.alpha), times(color.green, color.alpha), times(color.blue, color.alpha),
            color.alpha};
}

} // namespace

// Drops the fraction, toward zero. The clamp must come before the cast, which is undefined for a
// double that int can't hold, and its limit leaves room to add two results. NaN would pass through
// the clamp, so it becomes 0 first.
int wholePixels(double length) {
    return std::isnan(length) ? 0 : static_cast<int>(std::clamp(length, -kFarthestPixel, kFarthestPixel));
}

Bitmap::Bitmap(PixelSize size, int bitsPerPixel)
    : size_(size), bitsPerPixel_(bitsPerPixel), bytes_(offset(0, size.height)) {}

Result<Bitmap> Bitmap::newWithSize(double width, double height, int bitsPerPixel) {
    const PixelSize size{wholePixels(width), wholePixels(height)};
    if (width <= 0 || height <= 0)
        return failure("Parameters width and height should be positive numbers. ({} x {})", size.width, size.height);
    if (bitsPerPixel != 32 && bitsPerPixel != 8)
        return failure("Unsupported bitmap format, bitsPerPixel={}", bitsPerPixel);
    // A width of 0.5 or NaN gets past the check for positive numbers, but it has become 0 here and
    // fails.
    if (!isPossible(size))
        return loaded(std::nullopt);
    return Bitmap(size, bitsPerPixel);
}

Result<Bitmap> Bitmap::newFromPath(const Path& path) {
    // Opening a document that is missing would make its folders.
    if (!path.exists())
        return loaded(std::nullopt);
    const auto encoded = path.readAll();
    return encoded ? newFromData(*encoded) : loaded(std::nullopt);
}

Result<Bitmap> Bitmap::newFromData(std::string_view encoded) {
    return loaded(services().bitmaps.decode(encoded));
}

Result<Bitmap> Bitmap::newFromDataAtMost(std::string_view encoded, int longestSide) {
    ResourceAccount::SizedWork work;
    work.made(encoded.size());
    const auto size = sizeOf(encoded);
    if (!size)
        return loaded(std::nullopt);
    if (std::max(size->width, size->height) > longestSide)
        return failure("The picture is {}x{}, larger than {} pixels a side", size->width, size->height, longestSide);
    work.made(std::size_t(size->width) * std::size_t(size->height) * 4);
    return newFromData(encoded);
}

std::optional<PixelSize> Bitmap::sizeOf(std::string_view encoded) {
    return services().bitmaps.measure(encoded);
}

Result<Bitmap> Bitmap::copyRegion(Rect region) const {
    const PixelSize size{wholePixels(region.width), wholePixels(region.height)};
    if (!isPossible(size))
        return loaded(std::nullopt);

    // What lies outside this bitmap stays empty.
    Bitmap copy(size, bitsPerPixel_);
    const int left = wholePixels(region.x);
    const int top = wholePixels(region.y);
    // A region 5 wide at x = -2 of a bitmap 10 wide gives from 0 and to 3: three pixels a row,
    // which land at column 2 of the copy. Without an overlap, from < to keeps a negative length
    // from memcpy.
    const int from = std::max(left, 0);
    const int to = std::min(left + size.width, width());
    for (int y = std::max(top, 0); from < to && y < std::min(top + size.height, height()); ++y)
        std::memcpy(&copy.bytes_[copy.offset(from - left, y - top)], &bytes_[offset(from, y)], offset(to - from, 0));
    return copy;
}

Result<Bitmap> Bitmap::scale(double width, double height) const {
    const PixelSize size{wholePixels(width), wholePixels(height)};
    return loaded(isPossible(size) ? services().bitmaps.scale(*this, size) : std::nullopt);
}

Result<Bitmap> Bitmap::overlay(const Bitmap& other, Point topLeft) const {
    Bitmap result = *this;
    const int left = wholePixels(topLeft.x);
    const int top = wholePixels(topLeft.y);
    for (int y = 0; y < other.height(); ++y) {
        // These pixels are premultiplied already, so they go straight to storeOver; blendPixel
        // would multiply them by alpha a second time.
        for (int x = 0; x < other.width(); ++x)
            result.storeOver(left + x, top + y, other.pixel(x, y));
    }
    return result;
}

void Bitmap::clear(Rgba color) {
    const Rgba stored = premultiplied(color);
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x)
            store(x, y, stored);
    }
}

bool Bitmap::isOpaque() const {
    if (bitsPerPixel_ != 32)
        return false;
    for (std::size_t alpha = 3; alpha < bytes_.size(); alpha += 4) {
        if (bytes_[alpha] != 255)
            return false;
    }
    return true;
}

void Bitmap::setPixel(int x, int y, Rgba color) {
    if (holds(x, y))
        store(x, y, premultiplied(color));
}

Rgba Bitmap::pixel(int x, int y) const {
    if (!holds(x, y))
        return kTransparent;
    const std::uint8_t* at = &bytes_[offset(x, y)];
    return bitsPerPixel_ == 8 ? Rgba(*at, *at, *at, *at) : Rgba(at[0], at[1], at[2], at[3]);
}

std::vector<std::int32_t> Bitmap::getPixelData() const {
    std::vector<std::int32_t> pixels;
    pixels.reserve(std::size_t(width()) * height());
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            const Rgba color = pixel(x, y);
            // Alpha takes the top byte, so from 128 up the number is negative: opaque red is
            // 0xFFFF0000, or -65536. The colours stay premultiplied.
            pixels.push_back(color.alpha << 24 | color.red << 16 | color.green << 8 | color.blue);
        }
    }
    return pixels;
}

void Bitmap::blendPixel(int x, int y, Rgba color) {
    storeOver(x, y, premultiplied(color));
}

// The coverage must have one byte a pixel, as its rows are indexed by x alone. The loop clips the
// rows, and the check in storeOver drops columns that fall outside.
void Bitmap::paintThrough(const Bitmap& coverage, int left, int top, Rgba color) {
    for (int y = std::max(-top, 0); y < std::min(coverage.height(), height() - top); ++y) {
        const std::uint8_t* row = &coverage.bytes_[coverage.offset(0, y)];
        for (int x = 0; x < coverage.width(); ++x) {
            if (row[x] > 0)
                blendPixel(left + x, top + y, {color.red, color.green, color.blue, times(color.alpha, row[x])});
        }
    }
}

void Bitmap::texImage() const {
    const GLenum format = bitsPerPixel_ == 8 ? GL_LUMINANCE : GL_RGBA;
    // Rows reach GL without padding. At its default alignment of 4, it would take an 8-bit row of
    // 5 pixels to fill 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width(), height(), 0, format, GL_UNSIGNED_BYTE, bytes_.data());
}

Result<> Bitmap::save(const Path& path, ImageFormat format) const {
    if (path.root() != Root::documents)
        return failure("Invalid parameter #1");
    const auto encoded = services().bitmaps.encode(*this, format);
    if (!encoded || !path.writeAll(*encoded))
        return failure("Save failed");
    return {};
}

void Bitmap::store(int x, int y, Rgba color) {
    std::uint8_t* at = &bytes_[offset(x, y)];
    if (bitsPerPixel_ == 8)
        *at = color.alpha;
    else
        std::memcpy(at, &color, sizeof color);
}

void Bitmap::storeOver(int x, int y, Rgba color) {
    if (!holds(x, y))
        return;
    const Rgba under = pixel(x, y);
    // With premultiplied colours the sum fits a byte, since no channel exceeds its alpha. White at
    // alpha 128 over opaque black gives red 128 + 0 and alpha 128 + 127 = 255.
    const auto mix = [&](int above, int below) { return above + times(below, 255 - color.alpha); };
    store(x, y,
          Rgba(mix(color.red, under.red), mix(color.green, under.green), mix(color.blue, under.blue),
               mix(color.alpha, under.alpha)));
}

} // namespace vosa::host
