#pragma once

#include "base/color.h"
#include "base/geometry.h"
#include "base/result.h"
#include "host/filesystem.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vosa::host {

enum class ImageFormat { jpg = 1, png = 2 };

// A colour in levels from 0 to 255. Any Color is an opaque one.
struct Rgba {
    constexpr Rgba() = default;
    constexpr Rgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : red(red), green(green), blue(blue), alpha(alpha) {}
    constexpr Rgba(Color color) : Rgba(level(color.red), level(color.green), level(color.blue)) {}

    static constexpr std::uint8_t level(double fraction) {
        // Adding a half rounds to the nearest level, since the clamped value is never negative.
        // NOLINTNEXTLINE(bugprone-incorrect-roundings)
        return static_cast<std::uint8_t>(std::clamp(fraction, 0.0, 1.0) * 255 + 0.5);
    }

    bool operator==(const Rgba&) const = default;

    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

inline constexpr Rgba kTransparent{0, 0, 0, 0};
inline constexpr Rgba kOpaqueBlack{0, 0, 0};
inline constexpr Rgba kOpaqueWhite{255, 255, 255};

// Cuts off the fraction, and keeps any number within a range where sums of pixels cannot overflow.
int wholePixels(double length);

// A picture in memory, top row first and with no padding: premultiplied RGBA, or one channel of coverage.
class Bitmap {
public:
    // No bitmap has more pixels, so that no file and no typing slip can ask for all memory.
    static constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 8192;

    // Empty: transparent, or all 0 at 8 bits per pixel.
    static Result<Bitmap> newWithSize(double width, double height, int bitsPerPixel = 32);
    static Result<Bitmap> newFromPath(const Path& path);
    static Result<Bitmap> newFromData(std::string_view encoded);
    // Reads the size from the header first, and decodes only a picture whose sides are at most this long. The pixels
    // that the header claims are charged as sized work (base/resource_account.h) whether the decoding succeeds or not,
    // since a damaged file costs as much to find out about.
    static Result<Bitmap> newFromDataAtMost(std::string_view encoded, int longestSide);
    static std::optional<PixelSize> sizeOf(std::string_view encoded);

    int width() const { return size_.width; }
    int height() const { return size_.height; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    std::span<std::uint8_t> bytes() { return bytes_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // These three give a new bitmap. Fractions of a pixel are cut off.
    Result<Bitmap> copyRegion(Rect region) const;
    Result<Bitmap> scale(double width, double height) const;
    Result<Bitmap> overlay(const Bitmap& other, Point topLeft) const;

    // Colours are given straight, and read back as they are stored.
    void clear(Rgba color);
    void setPixel(int x, int y, Rgba color);
    Rgba pixel(int x, int y) const;
    std::vector<std::int32_t> getPixelData() const; // ARGB

    // Whether every pixel covers what lies beneath it. Coverage never does.
    bool isOpaque() const;

    // These two draw over what is there. The second lays the colour on as thick as an 8-bit bitmap says.
    void blendPixel(int x, int y, Rgba color);
    void paintThrough(const Bitmap& coverage, int left, int top, Rgba color);

    // Fills the bound 2D texture. Coverage reads back in the red component.
    void texImage() const;

    Result<> save(const Path& path, ImageFormat format) const;

private:
    Bitmap(PixelSize size, int bitsPerPixel);

    bool holds(int x, int y) const { return x >= 0 && y >= 0 && x < size_.width && y < size_.height; }
    std::size_t offset(int x, int y) const { return (std::size_t(y) * size_.width + x) * (bitsPerPixel_ / 8); }
    void store(int x, int y, Rgba color);
    void storeOver(int x, int y, Rgba color);

    PixelSize size_;
    int bitsPerPixel_;
    std::vector<std::uint8_t> bytes_;
};

// What a bitmap needs the platform's picture libraries for.
class BitmapFunctions {
public:
    virtual ~BitmapFunctions() = default;

    virtual std::optional<Bitmap> decode(std::string_view encoded) const = 0;
    // The size that the file's header gives, read before any pixel is decoded.
    virtual std::optional<PixelSize> measure(std::string_view encoded) const = 0;
    virtual std::optional<std::string> encode(const Bitmap& bitmap, ImageFormat format) const = 0;
    virtual std::optional<Bitmap> scale(const Bitmap& bitmap, PixelSize size) const = 0;
};

inline Result<Bitmap> loadBitmap(std::string asset) {
    return Bitmap::newFromPath(resources(std::move(asset)));
}

} // namespace vosa::host
