/*
 * Converts between encoded pictures, GdkPixbuf and the app's bitmaps. load() picks a decoder by
 * the first bytes, refuses files without an end marker and lets a SizeRule limit or shrink the
 * picture before its pixels exist. toBitmap() and toPixbuf() carry the pixels across: a bitmap
 * holds colours multiplied by alpha, a pixbuf holds them plain. A null Pixbuf passes through these
 * steps and becomes an empty optional, so callers need to check only where they use the picture
 * themselves.
 */
#include "desktop/graphics/pixbuf_bitmaps.h"

#include "desktop/graphics/g_ptr.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace vosa::desktop {
namespace {

using host::Bitmap;
using host::Rgba;
using Pixbuf = GPtr<GdkPixbuf>;

constexpr const char* kJpegQuality = "90";

// A JPEG is shrunk while it is decoded, by up to 8 each way, so a photo may be larger than any bitmap.
constexpr std::int64_t kMaxPhotoPixels = 4 * Bitmap::kMaxPixels;

// Only these two decoders ever see a file, whichever others the system has.
const char* formatOf(std::string_view encoded) {
    return encoded.starts_with("\x89PNG") ? "png" : encoded.starts_with("\xFF\xD8") ? "jpeg" : nullptr;
}

// The decoders make a picture of whatever part of a file they get, so its end is looked for here.
bool isWhole(std::string_view encoded) {
    return encoded.rfind(encoded.starts_with("\x89PNG") ? "IEND" : "\xFF\xD9") != std::string_view::npos;
}

PixelSize fitted(PixelSize size, PixelSize atMost) {
    // The 1.0 means that a picture is never enlarged: 4000 x 3000 into 1000 x 1000 has the factor
    // 0.25 and gives 1000 x 750. A very thin picture could round to 0, so each side is kept at 1
    // or more.
    const double factor = std::min({1.0, double(atMost.width) / size.width, double(atMost.height) / size.height});
    return {std::max(1, int(std::lround(size.width * factor))), std::max(1, int(std::lround(size.height * factor)))};
}

struct SizeRule {
    std::int64_t maxPixels = Bitmap::kMaxPixels;
    std::optional<int> longestSide;
};

// Runs once the header has been read and before any pixels are allocated. A size of 0 ends the decoding.
void applySizeRule(GdkPixbufLoader* loader, int width, int height, const SizeRule* rule) {
    PixelSize size{width, height};
    // Multiplied as 64 bits, since the header may claim sides whose product overflows int.
    if (std::int64_t(width) * height > rule->maxPixels)
        size = {};
    else if (rule->longestSide)
        size = fitted(size, {*rule->longestSide, *rule->longestSide});
    gdk_pixbuf_loader_set_size(loader, size.width, size.height);
}

Pixbuf load(std::string_view encoded, SizeRule rule) {
    const char* format = formatOf(encoded);
    if (!format || !isWhole(encoded))
        return nullptr;
    const GPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(format, nullptr));
    if (!loader)
        return nullptr;
    // The handler gets the address of the parameter `rule`, which is valid because the signal
    // fires during the write or close below, before load() returns.
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(applySizeRule), &rule);

    const auto* bytes = reinterpret_cast<const guchar*>(encoded.data());
    const bool written = gdk_pixbuf_loader_write(loader.get(), bytes, encoded.size(), nullptr);
    // Closed even when writing failed, because a loader must be closed before its last reference
    // goes. Closing also reports errors that show only at the end of the data.
    const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
    GdkPixbuf* picture = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    // The loader owns its picture, so a reference of our own is taken to keep it after the loader
    // is released.
    return Pixbuf(picture ? GDK_PIXBUF(g_object_ref(picture)) : nullptr);
}

std::optional<Bitmap> toBitmap(const Pixbuf& picture, int bitsPerPixel = 32) {
    if (!picture)
        return std::nullopt;
    auto bitmap =
        Bitmap::newWithSize(gdk_pixbuf_get_width(picture.get()), gdk_pixbuf_get_height(picture.get()), bitsPerPixel);
    if (!bitmap)
        return std::nullopt;

    const int channels = gdk_pixbuf_get_n_channels(picture.get());
    const std::size_t stride = gdk_pixbuf_get_rowstride(picture.get());
    const int width = bitmap->width();
    std::uint8_t* to = bitmap->bytes().data();
    for (int y = 0; y < bitmap->height(); ++y) {
        // Each row is found by its stride, as rows may be padded beyond width * channels.
        const guint8* from = gdk_pixbuf_read_pixels(picture.get()) + y * stride;
        for (int x = 0; x < width; ++x, from += channels) {
            const int alpha = channels == 4 ? from[3] : 255;
            // Colour is multiplied by alpha with rounding: 128 at alpha 128 gives (128 * 128 +
            // 127) / 255 = 64. At 8 bits per pixel this loop does not run, and just the alpha is
            // stored.
            for (int channel = 0; bitsPerPixel == 32 && channel < 3; ++channel)
                *to++ = (from[channel] * alpha + 127) / 255;
            *to++ = alpha;
        }
    }
    return std::move(*bitmap);
}

enum class Alpha { kept, overBlack };

Pixbuf toPixbuf(const Bitmap& bitmap, Alpha alpha) {
    Pixbuf picture(gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha == Alpha::kept, 8, bitmap.width(), bitmap.height()));
    for (int y = 0; picture && y < bitmap.height(); ++y) {
        guchar* to = gdk_pixbuf_get_pixels(picture.get()) + std::size_t(y) * gdk_pixbuf_get_rowstride(picture.get());
        for (int x = 0; x < bitmap.width(); ++x) {
            const Rgba color = bitmap.pixel(x, y);
            // Divides the alpha back out: 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The
            // divisor 255 leaves a level unchanged. It avoids dividing by zero at alpha 0, and for
            // overBlack it is the whole conversion, since a colour multiplied by alpha is already
            // what shows over black.
            const int divisor = alpha == Alpha::kept && color.alpha > 0 ? color.alpha : 255;
            for (const int level : {color.red, color.green, color.blue})
                *to++ = std::min(255, (level * 255 + divisor / 2) / divisor);
            if (alpha == Alpha::kept)
                *to++ = color.alpha;
        }
    }
    return picture;
}

Pixbuf resampled(const Pixbuf& picture, PixelSize size) {
    return Pixbuf(picture ? gdk_pixbuf_scale_simple(picture.get(), size.width, size.height, GDK_INTERP_BILINEAR)
                          : nullptr);
}

// The save callback may run many times with successive pieces; TRUE asks for the next.
gboolean append(const gchar* bytes, gsize count, GError**, gpointer text) {
    static_cast<std::string*>(text)->append(bytes, count);
    return TRUE;
}

} // namespace

std::optional<Bitmap> PixbufBitmaps::decode(std::string_view encoded) const {
    return toBitmap(load(encoded, {}));
}

// Needs only the header, so unlike decode() it accepts a file that is cut short after it, and it
// applies no limit on pixels.
std::optional<PixelSize> PixbufBitmaps::measure(std::string_view encoded) const {
    const char* format = formatOf(encoded);
    if (!format)
        return std::nullopt;
    const GPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(format, nullptr));
    if (!loader)
        return std::nullopt;
    // Told the header's size, the loader is asked for no pixels, which ends the decoding there.
    std::optional<PixelSize> size;
    const auto measured = +[](GdkPixbufLoader* told, int width, int height, std::optional<PixelSize>* found) {
        *found = PixelSize{width, height};
        gdk_pixbuf_loader_set_size(told, 0, 0);
    };
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(measured), &size);
    // The header comes first, so the file is given a slice at a time, and no further than it.
    constexpr std::size_t kSlice = 4096;
    const auto* bytes = reinterpret_cast<const guchar*>(encoded.data());
    // Stops once the handler has stored a size. The write that finds it may itself report failure,
    // as the decoding is ended there, but the size is kept.
    for (std::size_t at = 0; !size && at < encoded.size(); at += kSlice) {
        if (!gdk_pixbuf_loader_write(loader.get(), bytes + at, std::min(kSlice, encoded.size() - at), nullptr))
            break;
    }
    gdk_pixbuf_loader_close(loader.get(), nullptr);
    if (size && (size->width <= 0 || size->height <= 0))
        return std::nullopt;
    return size;
}

std::optional<std::string> PixbufBitmaps::encode(const Bitmap& bitmap, host::ImageFormat format) const {
    const bool png = format == host::ImageFormat::png;
    const Pixbuf picture = toPixbuf(bitmap, png ? Alpha::kept : Alpha::overBlack);
    std::string encoded;
    // The options are a null-terminated list of names and values. For PNG the first name is null,
    // which ends the list before the quality is looked at.
    if (!picture || !gdk_pixbuf_save_to_callback(picture.get(), append, &encoded, png ? "png" : "jpeg", nullptr,
                                                 png ? nullptr : "quality", kJpegQuality, nullptr))
        return std::nullopt;
    return encoded;
}

// Scaled without the alpha multiplied in and multiplied again afterwards. The result keeps the
// bits per pixel of the source.
std::optional<Bitmap> PixbufBitmaps::scale(const Bitmap& bitmap, PixelSize size) const {
    return toBitmap(resampled(toPixbuf(bitmap, Alpha::kept), size), bitmap.bitsPerPixel());
}

// The decoder first shrinks to a square of the longer limit, and the exact fit follows the turn.
// For 600 x 800 at most, a 4000 x 3000 photo taken sideways is decoded at 800 x 600 and turned to
// 600 x 800, which already fits; one that needs no turn is resampled to 600 x 450. The 1 among the
// sides keeps the decoder from being given size 0, which would end the decoding.
std::optional<Bitmap> decodePhoto(std::string_view encoded, PixelSize atMost) {
    // Which side is which is known only after the turn.
    const Pixbuf stored =
        load(encoded, {.maxPixels = encoded.starts_with("\xFF") ? kMaxPhotoPixels : Bitmap::kMaxPixels,
                       .longestSide = std::max({atMost.width, atMost.height, 1})});
    const Pixbuf upright(stored ? gdk_pixbuf_apply_embedded_orientation(stored.get()) : nullptr);
    if (!upright)
        return std::nullopt;
    const PixelSize size{gdk_pixbuf_get_width(upright.get()), gdk_pixbuf_get_height(upright.get())};
    return toBitmap(resampled(upright, fitted(size, atMost)));
}

} // namespace vosa::desktop
