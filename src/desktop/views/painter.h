#pragma once

#include "desktop/graphics/cairo_bitmap.h"
#include "desktop/text/pango_fonts.h"
#include "desktop/views/theme.h"

namespace vosa::desktop {

enum class Weight { regular, medium };
enum class Align { left, centre };

struct TextStyle {
    double size = 18;
    host::Rgba color = theme::kPlum;
    Weight weight = Weight::regular;
    Align align = Align::left;
};

// Whole pixels of a surface.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A wrapped text that a view keeps from one painting to the next, which may be long. Like a page of the web view, it
// is laid out in pieces of at most 8 KiB, each starting a line, and only the pieces that the band in view meets are
// laid out; one below has a height guessed from its length until it comes into view. It is laid out again only when
// it changes, or its width or scale does, and drawn again only then or when another band of it comes into view: in
// between, it is painted from its picture.
class Paragraph {
public:
    explicit Paragraph(const TextStyle& style) : style_(style) {}

    const std::string& text() const { return text_; }
    // Text that is not UTF-8 is mended first.
    void setText(std::string_view text);

    static constexpr std::size_t kLongestPiece = 8 << 10; // bytes

private:
    friend class Painter;

    struct Piece {
        std::size_t start = 0;
        std::size_t end = 0;
        double height = 0; // in pixels, guessed until it is laid out
        GPtr<PangoLayout> layout;
    };

    std::string text_;
    TextStyle style_;
    std::vector<Piece> pieces_;
    double width_ = 0;
    double scale_ = 0;
    Surface picture_;
    PixelRect drawn_; // the part of the text that the picture holds, in pixels from its top-left corner
};

// The few strokes that the host's views are made of.
class Painter {
public:
    Painter(cairo_t* cairo, PangoFonts& fonts) : cairo_(cairo), fonts_(fonts) {}

    void fill(Rect area, host::Rgba color, double corner = 0);
    void outline(Rect area, host::Rgba color, double corner, double width);
    void shadow(Rect area, double corner);
    void disc(Point centre, double radius, host::Rgba color);
    void ring(Point centre, double radius, host::Rgba color, double width);
    void line(std::initializer_list<Point> points, host::Rgba color, double width);
    void polygon(std::initializer_list<Point> points, host::Rgba color);

    // Covers the area with the picture, and cuts off what is too much. `keep` says which part stays, from 0 to 1.
    void cover(Rect area, cairo_surface_t* picture, Point keep = {0.5, 0.5});

    // One line in the vertical middle of the area, cut short with an ellipsis.
    void label(Rect area, std::string_view text, const TextStyle& style);
    double widthOf(std::string_view text, const TextStyle& style);

    // Wrapped at the area's width, from its top. Both give the height that it takes.
    double paragraph(Rect area, std::string_view text, const TextStyle& style);
    double heightOf(std::string_view text, double width, const TextStyle& style);
    // What it draws outside its area, like a tower of marks, ends that far from it. The height is exact as far down as
    // the clip reaches, and guessed below.
    double paragraph(Rect area, Paragraph& paragraph, double overhang = 0);
    double heightOf(Paragraph& paragraph, double width);

    // Whatever `draw` does to the clip or the transform ends with it.
    void isolated(const std::function<void(cairo_t*)>& draw);
    void clipped(Rect area, const std::function<void()>& draw);

private:
    double pixelsPerUnit() const;
    Size sizeOf(PangoLayout* layout) const;
    GPtr<PangoLayout> layOut(std::string_view text, const TextStyle& style, std::optional<double> width);
    // Lays out the pieces down to that many pixels below the top, and gives the height of the whole in pixels.
    double laidOut(Paragraph& paragraph, double width, double down);
    void show(PangoLayout* layout, Point topLeft, host::Rgba color);
    Point devicePixel(Point point) const;
    void trace(Rect area, double corner);
    void trace(std::initializer_list<Point> points);
    void stroke(host::Rgba color, double width);
    void fillPath(host::Rgba color);

    cairo_t* cairo_;
    PangoFonts& fonts_;
};

// Smaller by that much on every side.
inline Rect inset(Rect area, double by) {
    return {area.x + by, area.y + by, area.width - 2 * by, area.height - 2 * by};
}

} // namespace vosa::desktop
