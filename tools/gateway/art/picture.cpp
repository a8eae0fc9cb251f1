/*
 * Wraps a square Cairo image with a fixed font and returns it as PNG bytes. The constructor sets
 * up font and line style, setColor picks the source for what is painted next, and addText adds
 * letter outlines to the current path without painting them, so the caller fills or strokes
 * afterwards. All pictures share one font face, which is loaded for the first of them.
 */
#include "gateway/art/picture.h"

#include <cairo-ft.h>

#include <stdexcept>

namespace vosa::gateway {
namespace {

// Read from its file, since asking Fontconfig would scan every font of the system first. Cairo's caches hold on to a
// face for as long as they like, so it is never freed.
cairo_font_face_t* font() {
    // Static because the face needs its library for as long as it lives.
    static FT_Library library = nullptr;
    // Runs once, at the first call, even with several threads. If it throws, the next call tries
    // again.
    static cairo_font_face_t* const loaded = [] {
        FT_Face face = nullptr;
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, FONT_FILE, 0, &face) != 0)
            throw std::runtime_error("Could not read " FONT_FILE);
        return cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    }();
    return loaded;
}

} // namespace

// The image starts out fully transparent, so whatever is not painted stays so. The context is
// created from surface_, which therefore has to be declared before cairo_ in the class.
Picture::Picture(int size)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size)), cairo_(cairo_create(surface_.get())) {
    const CPtr<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
    // Without this, glyph widths could be rounded to whole pixels, which would shift the letters
    // at some sizes.
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cairo(), options.get());
    cairo_set_font_face(cairo(), font());
    cairo_set_line_cap(cairo(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo(), CAIRO_LINE_JOIN_ROUND);
}

void Picture::setColor(Rgb color, double alpha) {
    // Picks one byte of 0xRRGGBB and scales it to 0..1: 0xff8000 gives 1, about 0.5, and 0.
    const auto channel = [&](int shift) { return (color >> shift & 0xff) / 255.0; };
    cairo_set_source_rgba(cairo(), channel(16), channel(8), channel(0), alpha);
}

void Picture::addText(const std::string& text, double size) {
    constexpr double kCapitalHeight = 0.71;
    cairo_set_font_size(cairo(), size);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo(), text.c_str(), &extents);
    // Centres the ink on the origin. With a bearing of 4 and a width of 60 the text starts at -34,
    // and its ink runs from -30 to 30. The height goes by the font's capitals, not by this text,
    // so letters with tails do not shift the baseline: size 80 puts it 28.4 below the middle.
    cairo_move_to(cairo(), -extents.x_bearing - extents.width / 2, size * kCapitalHeight / 2);
    cairo_text_path(cairo(), text.c_str());
}

std::string Picture::png() const {
    std::string bytes;
    // Cairo takes a C function, so the lambda can capture nothing and gets the string through the
    // void pointer. It may be called many times, each time with the next piece of the file.
    const auto append = [](void* to, const unsigned char* data, unsigned size) {
        static_cast<std::string*>(to)->append(reinterpret_cast<const char*>(data), size);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface_.get(), append, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("Could not encode the picture");
    return bytes;
}

} // namespace vosa::gateway
