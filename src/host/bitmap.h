#pragma once

#include "base/geometry.h"
#include "base/result.h"
#include "host/filesystem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vosa::host {

enum class ImageFormat { jpg = 1, png = 2 };

struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    bool operator==(const Rgba&) const = default;
};

// A picture in memory, top row first and with no padding: premultiplied RGBA, or one channel of coverage.
class Bitmap {
public:
    // Empty: transparent, or all 0 at 8 bits per pixel.
    static Result<Bitmap> newWithSize(double width, double height, int bitsPerPixel = 32);
    static Result<Bitmap> newFromPath(const Path& path);
    static Result<Bitmap> newFromData(std::string_view encoded);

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
    std::vector<std::int32_t> getPixelData() const;

    // Fills the bound 2D texture. Coverage reads back in the red component.
    void texImage() const;

    Result<> save(const Path& path, ImageFormat format) const;

private:
    Bitmap(PixelSize size, int bitsPerPixel);

    PixelSize size_;
    int bitsPerPixel_;
    std::vector<std::uint8_t> bytes_;
};

// What a bitmap needs the platform's picture libraries for.
class BitmapFunctions {
public:
    virtual ~BitmapFunctions() = default;

    virtual std::optional<Bitmap> decode(std::string_view encoded) const = 0;
    virtual std::optional<std::string> encode(const Bitmap& bitmap, ImageFormat format) const = 0;
    virtual std::optional<Bitmap> scale(const Bitmap& bitmap, PixelSize size) const = 0;
};

inline Result<Bitmap> loadBitmap(std::string asset) {
    return Bitmap::newFromPath(resources(std::move(asset)));
}

} // namespace vosa::host
