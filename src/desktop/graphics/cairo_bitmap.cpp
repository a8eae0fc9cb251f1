/*
 * Lets Cairo draw on the app's bitmaps by copying pixels out to a surface and back again, as the
 * two order their bytes differently. drawInto() clips the area to the bitmap, copies that part
 * out, runs the caller's drawing on it and copies the result back; toSurface() does the first copy
 * alone, for the whole bitmap. Bitmaps of 8 bits per pixel become coverage surfaces and are copied
 * unchanged.
 */
#include "desktop/graphics/cairo_bitmap.h"

#include <bit>
#include <cstring>

namespace vosa::desktop {
namespace {

// Cairo keeps a pixel as one native ARGB word, and a bitmap as the bytes R, G, B, A. On a little-endian machine the
// two differ only in the places of red and blue, which a loop over whole words swaps many at a time.
std::uint32_t redAndBlueSwapped(std::uint32_t word) {
    // The bytes 10 20 30 80 load as 0x80302010 and become 0x80102030. Swapping twice restores the
    // word, so one function serves both directions.
    return (word & 0xFF00FF00u) | (word & 0xFFu) << 16 | (word >> 16 & 0xFFu);
}

void swapRedAndBlue(std::uint8_t* __restrict to, const std::uint8_t* __restrict from, int count) {
    for (int i = 0; i < count; ++i) {
        std::uint32_t word;
        // memcpy reads the word without requiring the bytes to be aligned for it, and compiles to
        // a plain load.
        std::memcpy(&word, from + 4 * i, sizeof word);
        word = redAndBlueSwapped(word);
        std::memcpy(to + 4 * i, &word, sizeof word);
    }
}

void wordsFromBytes(std::uint8_t* words, const std::uint8_t* bytes, int count) {
    if constexpr (std::endian::native == std::endian::little) {
        swapRedAndBlue(words, bytes, count);
        return;
    }
    for (; count > 0; --count, words += 4, bytes += 4) {
        const std::uint32_t word = std::uint32_t(bytes[3]) << 24 | bytes[0] << 16 | bytes[1] << 8 | bytes[2];
        std::memcpy(words, &word, sizeof word);
    }
}

void bytesFromWords(std::uint8_t* bytes, const std::uint8_t* words, int count) {
    if constexpr (std::endian::native == std::endian::little) {
        swapRedAndBlue(bytes, words, count);
        return;
    }
    for (; count > 0; --count, words += 4, bytes += 4) {
        std::uint32_t word;
        std::memcpy(&word, words, sizeof word);
        bytes[0] = word >> 16;
        bytes[1] = word >> 8;
        bytes[2] = word;
        bytes[3] = word >> 24;
    }
}

std::size_t offsetIn(const host::Bitmap& bitmap, int x, int y) {
    // Widened before multiplying, so that a large bitmap does not overflow int. At 32 bits and
    // width 10, pixel (3, 2) lies at (2 * 10 + 3) * 4 = 92.
    return (std::size_t(y) * bitmap.width() + x) * (bitmap.bitsPerPixel() / 8);
}

// Null pixels when the area is more than Cairo can hold.
Surface copyOut(const host::Bitmap& bitmap, const cairo_rectangle_int_t& area) {
    const bool coverage = bitmap.bitsPerPixel() == 8;
    Surface surface(
        cairo_image_surface_create(coverage ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, area.width, area.height));
    std::uint8_t* row = cairo_image_surface_get_data(surface.get());
    // Rows are copied one by one because Cairo may pad them: an A8 row of width 5 takes 8 bytes. A
    // surface that could not be made has null data, which skips the loop.
    for (int y = 0; row && y < area.height; ++y, row += cairo_image_surface_get_stride(surface.get())) {
        const std::uint8_t* from = &bitmap.bytes()[offsetIn(bitmap, area.x, area.y + y)];
        if (coverage)
            std::memcpy(row, from, area.width);
        else
            wordsFromBytes(row, from, area.width);
    }
    // Cairo has to be told that its pixels were changed behind its back.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

void copyBack(cairo_surface_t* surface, host::Bitmap& bitmap, const cairo_rectangle_int_t& area) {
    // Finishes any pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const std::uint8_t* row = cairo_image_surface_get_data(surface);
    for (int y = 0; row && y < area.height; ++y, row += cairo_image_surface_get_stride(surface)) {
        std::uint8_t* to = &bitmap.bytes()[offsetIn(bitmap, area.x, area.y + y)];
        if (bitmap.bitsPerPixel() == 8)
            std::memcpy(to, row, area.width);
        else
            bytesFromWords(to, row, area.width);
    }
}

} // namespace

Surface toSurface(const host::Bitmap& bitmap) {
    return copyOut(bitmap, {0, 0, bitmap.width(), bitmap.height()});
}

// Fractional right and bottom edges are rounded up, so partly covered pixels are included. If
// nothing of the area lies on the bitmap, `draw` is not called. If the surface cannot be made,
// `draw` still runs, but the target stays as it was.
void drawInto(host::Bitmap& target, Rect area, const std::function<void(cairo_t*)>& draw) {
    const int left = std::max(host::wholePixels(area.x), 0);
    const int top = std::max(host::wholePixels(area.y), 0);
    const int right = std::min(host::wholePixels(std::ceil(area.right())), target.width());
    const int bottom = std::min(host::wholePixels(std::ceil(area.bottom())), target.height());
    if (left >= right || top >= bottom)
        return;

    const cairo_rectangle_int_t inside{left, top, right - left, bottom - top};
    const Surface surface = copyOut(target, inside);
    const Cairo cairo(cairo_create(surface.get()));
    // The surface starts at the area's corner, so this shift lets `draw` go on using the bitmap's
    // coordinates.
    cairo_translate(cairo.get(), -left, -top);
    draw(cairo.get());
    copyBack(surface.get(), target, inside);
}

void setSource(cairo_t* cairo, host::Rgba color) {
    // Cairo takes colours not yet multiplied by alpha, and does that itself.
    cairo_set_source_rgba(cairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
}

} // namespace vosa::desktop
