/*
 * Draws shapes, pictures and text on a cairo context. A shape is traced as the context's current
 * path, which fillPath or stroke then paints and clears, so that the next shape starts from an
 * empty path. Short text goes through layOut, which builds a Pango layout in pixels, and show,
 * which draws it, while sizeOf turns its size back into units. A long text lives in a Paragraph:
 * laidOut keeps its pieces' layouts and heights up to date, and the paragraph method paints them
 * from a kept picture.
 */
#include "desktop/views/painter.h"

#include "base/utf8.h"
#include "desktop/text/styled_text.h"
#include "desktop/text/wrapping.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <numbers>

namespace vosa::desktop {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
// In units. It must stay below 10, where the opacity that shadow works out, 0.04 - 0.004 * spread,
// comes down to zero.
constexpr int kShadowSpread = 8;
// What a line of text takes, as shares of its letters' size: to guess the height of a piece not yet laid out.
constexpr double kGuessedLetterWidth = 0.5;
constexpr double kGuessedLineHeight = 1.2;

} // namespace

// Text is laid out in pixels and drawn from a whole pixel, so that each glyph's place is rounded once. Laid out in
// units and then scaled, the glyphs would fall between pixels in a way that changes with where the text starts, and at
// a small scale a narrow space could close up. A transform that turns or stretches keeps the units.
double Painter::pixelsPerUnit() const {
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_, &matrix);
    // Comparing xx with yy and with zero also rules out a mirrored, half-turned or unevenly
    // stretched view. For those the answer is 1: the layout is made in units and the transform
    // itself scales the glyphs.
    const bool upright = matrix.xy == 0 && matrix.yx == 0 && matrix.xx == matrix.yy && matrix.xx > 0;
    return upright ? matrix.xx : 1;
}

// The transform must be the one that the layout was made under, because the scale is read again
// here. At two pixels to a unit, a layout 300 pixels wide measures 150 units.
Size Painter::sizeOf(PangoLayout* layout) const {
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    const double scale = pixelsPerUnit();
    return {pango_units_to_double(width) / scale, pango_units_to_double(height) / scale};
}

void Painter::fill(Rect area, host::Rgba color, double corner) {
    trace(area, corner);
    fillPath(color);
}

void Painter::outline(Rect area, host::Rgba color, double corner, double width) {
    // A stroke lies half on each side of its path, so the path moves in by half the width to keep
    // the line inside the area. A width of 4 puts the path 2 units in.
    trace(inset(area, width / 2), corner);
    stroke(color, width);
}

// Eight outlines, each a unit larger than the last, are filled over each other two units below the
// area. Their opacity falls from 0.036 to 0.008, and since the inner ones are covered by the outer
// ones too, the shadow is darkest at the edge and fades outwards.
void Painter::shadow(Rect area, double corner) {
    area.y += kShadowSpread / 4.0;
    for (int spread = 1; spread <= kShadowSpread; ++spread)
        fill(inset(area, -spread), theme::faded(kBlack, 0.04 - 0.004 * spread), corner + spread);
}

void Painter::disc(Point centre, double radius, host::Rgba color) {
    cairo_arc(cairo_, centre.x, centre.y, radius, 0, 4 * kQuarterTurn);
    fillPath(color);
}

void Painter::ring(Point centre, double radius, host::Rgba color, double width) {
    cairo_arc(cairo_, centre.x, centre.y, radius, 0, 4 * kQuarterTurn);
    stroke(color, width);
}

void Painter::line(std::initializer_list<Point> points, host::Rgba color, double width) {
    trace(points);
    stroke(color, width);
}

void Painter::polygon(std::initializer_list<Point> points, host::Rgba color) {
    trace(points);
    fillPath(color);
}

void Painter::cover(Rect area, cairo_surface_t* picture, Point keep) {
    const double width = cairo_image_surface_get_width(picture);
    const double height = cairo_image_surface_get_height(picture);
    // The larger ratio fills the area both ways, and the excess falls on one axis. A 400 by 300
    // picture in a 100 by 100 area is scaled by a third to 133 by 100, and a `keep.x` of 0.5
    // shifts it left by about 17.
    const double factor = std::max(area.width / width, area.height / height);
    clipped(area, [&] {
        // Moving comes before scaling, because the offset is in the area's units and not in the
        // picture's pixels.
        cairo_translate(cairo_, area.x + (area.width - width * factor) * keep.x,
                        area.y + (area.height - height * factor) * keep.y);
        cairo_scale(cairo_, factor, factor);
        cairo_set_source_surface(cairo_, picture, 0, 0);
        // Repeats the edge pixels outwards, so that smoothing at the border does not blend in
        // transparency and leave a pale rim.
        cairo_pattern_set_extend(cairo_get_source(cairo_), CAIRO_EXTEND_PAD);
        cairo_paint(cairo_);
    });
}

void Painter::label(Rect area, std::string_view text, const TextStyle& style) {
    const auto layout = layOut(text, style, area.width);
    // Line ends inside the text no longer start new lines. This and the ellipsis are set before
    // sizeOf, whose height centres the line.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    show(layout.get(), {area.x, area.centre().y - sizeOf(layout.get()).height / 2}, style.color);
}

double Painter::widthOf(std::string_view text, const TextStyle& style) {
    // Without a width nothing wraps, so this is the text's natural width, that of its longest
    // line.
    return sizeOf(layOut(text, style, std::nullopt).get()).width;
}

double Painter::paragraph(Rect area, std::string_view text, const TextStyle& style) {
    const auto layout = layOut(text, style, area.width);
    show(layout.get(), {area.x, area.y}, style.color);
    return sizeOf(layout.get()).height;
}

double Painter::heightOf(std::string_view text, double width, const TextStyle& style) {
    return sizeOf(layOut(text, style, width).get()).height;
}

double Painter::paragraph(Rect area, Paragraph& paragraph, double overhang) {
    const double scale = pixelsPerUnit();
    // From here on the work is in whole device pixels, with y counted from this origin. A text
    // scrolled up by 300 pixels, with the clip at 0 to 800, needs its pixels 300 to 1100.
    const Point origin = devicePixel({area.x, area.y});

    // The band of the text, with its overhang, that the clip lets through.
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    isolated([&](cairo_t* cairo) {
        // cairo gives the clip in the current user space, which the identity matrix makes device
        // pixels.
        cairo_identity_matrix(cairo);
        cairo_clip_extents(cairo, &left, &top, &right, &bottom);
    });
    const int margin = static_cast<int>(std::ceil(overhang * scale));
    // The margin is added because a piece that starts just below the clip may still reach up into
    // it. This call must come before the check of the picture, since it drops a picture that has
    // gone stale.
    const double height = laidOut(paragraph, area.width, bottom - origin.y + margin);
    const int width = static_cast<int>(std::ceil(area.width * scale));
    const int from = std::max(static_cast<int>(std::floor(top - origin.y)), -margin);
    const int to =
        std::min(static_cast<int>(std::ceil(bottom - origin.y)), static_cast<int>(std::ceil(height)) + margin);
    const PixelRect band{-margin, from, width + 2 * margin, to - from};
    if (band.height <= 0)
        return height / scale;

    PixelRect& drawn = paragraph.drawn_;
    // The kept picture serves as long as it spans the band from top to bottom. Its width changes
    // with the overhang, which laidOut does not look at, so it is compared here.
    const bool holds = paragraph.picture_ && drawn.y <= band.y && drawn.y + drawn.height >= band.y + band.height &&
                       drawn.width == band.width;
    if (!holds) {
        paragraph.picture_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, band.width, band.height));
        drawn = band;
        const Cairo picture(cairo_create(paragraph.picture_.get()));
        setSource(picture.get(), paragraph.style_.color);
        double y = 0;
        for (const Paragraph::Piece& piece : paragraph.pieces_) {
            // Heights are added up for the skipped pieces too, so that y stays right. A piece
            // counts as met when its marks, up to a margin beyond its own height, touch the band.
            if (piece.layout && y + piece.height + margin > band.y && y - margin < band.y + band.height) {
                cairo_move_to(picture.get(), -band.x, y - band.y);
                pango_cairo_show_layout(picture.get(), piece.layout.get());
            }
            y += piece.height;
        }
    }
    isolated([&](cairo_t* cairo) {
        cairo_identity_matrix(cairo);
        // Origin and offset are whole numbers, so the picture's pixels land exactly on the
        // surface's and the text stays sharp.
        cairo_set_source_surface(cairo, paragraph.picture_.get(), origin.x + drawn.x, origin.y + drawn.y);
        cairo_paint(cairo);
    });
    return height / scale;
}

// The height may differ at a later call, as guesses give way to measured heights.
double Painter::heightOf(Paragraph& paragraph, double width) {
    // What lies below the clip's bottom cannot be seen, wherever the text starts.
    double bottom = 0;
    isolated([&](cairo_t* cairo) {
        cairo_identity_matrix(cairo);
        double left = 0;
        double top = 0;
        double right = 0;
        cairo_clip_extents(cairo, &left, &top, &right, &bottom);
    });
    return laidOut(paragraph, width, bottom) / pixelsPerUnit();
}

double Painter::laidOut(Paragraph& paragraph, double width, double down) {
    const double scale = pixelsPerUnit();
    const std::string_view text = paragraph.text_;
    // setText leaves a width of 0 behind, so new text comes through here and gets its guesses.
    // Layouts made for another width or scale are dropped, and the picture with them.
    if (paragraph.width_ != width || paragraph.scale_ != scale) {
        paragraph.width_ = width;
        paragraph.scale_ = scale;
        paragraph.picture_.reset();
        // A guess at a piece's height, from its letters and line ends.
        const double size = paragraph.style_.size * scale;
        const double lineWidth = std::max(width * scale, 1.0);
        for (Paragraph::Piece& piece : paragraph.pieces_) {
            const std::string_view letters = text.substr(piece.start, piece.end - piece.start);
            const double count = double(g_utf8_strlen(letters.data(), static_cast<gssize>(letters.size())));
            // Wrapped lines are guessed from the letters, and each line end adds one. 8000 letters
            // of size 18 at 300 pixels wide give 240 lines of 21.6 pixels, or 5184 pixels in all.
            // At least one line is counted, so an empty piece has a height too.
            const double lines =
                std::ceil(count * kGuessedLetterWidth * size / lineWidth) + double(std::ranges::count(letters, '\n'));
            piece.height = std::max(lines, 1.0) * kGuessedLineHeight * size;
            piece.layout.reset();
        }
    }
    double y = 0;
    for (Paragraph::Piece& piece : paragraph.pieces_) {
        // Going from the top, y already holds the measured heights of the pieces above. A piece
        // keeps its layout once it has one, so scrolling down lays out the new pieces alone.
        if (!piece.layout && y < down) {
            piece.layout = layOut(text.substr(piece.start, piece.end - piece.start), paragraph.style_, width);
            int pixels = 0;
            pango_layout_get_size(piece.layout.get(), nullptr, &pixels);
            piece.height = pango_units_to_double(pixels);
            // The picture was drawn without this piece, and the measured height moves whatever
            // follows it.
            paragraph.picture_.reset();
        }
        y += piece.height;
    }
    return y;
}

void Paragraph::setText(std::string_view text) {
    // Piece offsets are bytes of the mended text, so the mending comes first.
    text_ = utf8::repaired(text);
    pieces_.clear();
    picture_.reset();
    width_ = 0;
    std::size_t start = 0;
    for (const std::size_t end : pieceEnds(text_, kLongestPiece)) {
        pieces_.push_back({.start = start, .end = end});
        start = end;
    }
}

void Painter::isolated(const std::function<void(cairo_t*)>& draw) {
    // Saves the clip, the transform, the source and the line settings, but not the current path,
    // which cairo keeps apart.
    cairo_save(cairo_);
    draw(cairo_);
    cairo_restore(cairo_);
}

void Painter::clipped(Rect area, const std::function<void()>& draw) {
    isolated([&](cairo_t*) {
        trace(area, 0);
        cairo_clip(cairo_);
        draw();
    });
}

// Font size and width are both multiplied by the scale, so lines break at the same width in units:
// size 18 at a scale of 2 is laid out at 36 pixels. Without a width the text is not wrapped.
GPtr<PangoLayout> Painter::layOut(std::string_view text, const TextStyle& style, std::optional<double> width) {
    const double scale = pixelsPerUnit();
    auto layout = fonts_.newLayout(fonts_.getDefaultFont(), style.size * scale);
    if (style.weight == Weight::medium) {
        const CPtr<PangoAttrList, pango_attr_list_unref> attributes(pango_attr_list_new());
        pango_attr_list_insert(attributes.get(), pango_attr_weight_new(PANGO_WEIGHT_MEDIUM));
        // The layout takes its own reference to the list, so ours can be let go at the end of the
        // block.
        pango_layout_set_attributes(layout.get(), attributes.get());
    }
    WrappedText::setOn(layout.get(), utf8::repaired(text), width ? std::optional(*width * scale) : std::nullopt);
    pango_layout_set_alignment(layout.get(), style.align == Align::centre ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    return layout;
}

// Where a point of the view lies in the surface, at a whole pixel.
Point Painter::devicePixel(Point point) const {
    cairo_user_to_device(cairo_, &point.x, &point.y);
    return {std::round(point.x), std::round(point.y)};
}

void Painter::show(PangoLayout* layout, Point topLeft, host::Rgba color) {
    setSource(cairo_, color);
    isolated([&](cairo_t* cairo) {
        // A layout made in pixels must be drawn without the transform, or it would be scaled
        // twice. At a scale of 1 the transform stays, since it may be one that turns or stretches.
        if (pixelsPerUnit() != 1) {
            cairo_user_to_device(cairo, &topLeft.x, &topLeft.y);
            cairo_identity_matrix(cairo);
            topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
        }
        cairo_move_to(cairo, topLeft.x, topLeft.y);
        pango_cairo_show_layout(cairo, layout);
        // Showing text leaves a current point behind, and the next cairo_arc would draw a line
        // from it to its own start.
        cairo_new_path(cairo);
    });
}

void Painter::trace(Rect area, double corner) {
    if (corner <= 0)
        return cairo_rectangle(cairo_, area.x, area.y, area.width, area.height);
    // The arcs are drawn around the corners of the inset area, from the bottom right clockwise.
    // cairo joins each arc to the one before it with a straight line, which makes the sides.
    const Rect centres = inset(area, corner);
    cairo_arc(cairo_, centres.right(), centres.bottom(), corner, 0, kQuarterTurn);
    cairo_arc(cairo_, centres.x, centres.bottom(), corner, kQuarterTurn, 2 * kQuarterTurn);
    cairo_arc(cairo_, centres.x, centres.y, corner, 2 * kQuarterTurn, 3 * kQuarterTurn);
    cairo_arc(cairo_, centres.right(), centres.y, corner, 3 * kQuarterTurn, 4 * kQuarterTurn);
    cairo_close_path(cairo_);
}

void Painter::trace(std::initializer_list<Point> points) {
    // On an empty path the first cairo_line_to only sets the starting point. The path is left
    // open: a stroke does not join its ends, while a fill closes it by itself.
    for (const Point point : points)
        cairo_line_to(cairo_, point.x, point.y);
}

void Painter::stroke(host::Rgba color, double width) {
    setSource(cairo_, color);
    cairo_set_line_width(cairo_, width);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cairo_);
}

void Painter::fillPath(host::Rgba color) {
    setSource(cairo_, color);
    cairo_fill(cairo_);
}

} // namespace vosa::desktop
