/*
 * Renders an SVG text into a pixbuf with librsvg when constructed, and writes that with gdk-pixbuf
 * on save(). Construction throws unless there are pixels, so the other methods use them unchecked.
 */
#include "artwork/canvas.h"

#include <librsvg/rsvg.h>

#include <stdexcept>

namespace vosa::artwork {
namespace {

constexpr const char* kJpegQuality = "95";

void throwIfSet(GError* error) {
    // Takes over the error and frees it after the exception has copied the message. Null means
    // success and passes through.
    if (const CPtr<GError, g_error_free> owned{error})
        throw std::runtime_error(owned->message);
}

} // namespace

Canvas::Canvas(std::string_view svg) {
    GError* error = nullptr;
    const CPtr<RsvgHandle, g_object_unref> document(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    throwIfSet(error);
    pixels_.reset(rsvg_handle_get_pixbuf(document.get()));
    // Rendering can give null without setting an error, so it needs its own message.
    if (!pixels_)
        throw std::runtime_error("could not be rendered");
}

int Canvas::width() const {
    return gdk_pixbuf_get_width(pixels_.get());
}

int Canvas::height() const {
    return gdk_pixbuf_get_height(pixels_.get());
}

void Canvas::save(const std::filesystem::path& path) const {
    std::filesystem::create_directories(path.parent_path());
    GError* error = nullptr;
    // The comparison is case-sensitive, so ".JPG" is written as PNG.
    if (path.extension() == ".jpg")
        gdk_pixbuf_save(pixels_.get(), path.c_str(), "jpeg", &error, "quality", kJpegQuality, nullptr);
    else
        gdk_pixbuf_save(pixels_.get(), path.c_str(), "png", &error, nullptr);
    throwIfSet(error);
}

} // namespace vosa::artwork
