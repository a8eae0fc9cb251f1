#pragma once

#include "base/time.h"
#include "desktop/graphics/g_ptr.h"
#include "desktop/text/pango_webkit_render.h"
#include "host/bitmap.h"

#include <pango/pango.h>

#include <optional>

namespace vosa::desktop {

class PangoFonts;

// The page's side margin, and the gap above a block that starts a paragraph, in its own pixels.
inline constexpr int kPageMargin = 8;
inline constexpr int kParagraphGap = 10;

// A page laid out at one width and scale for a view that shows a band of it at a time. Only the blocks that the band
// meets are laid out, and only those near it are kept so, so that neither a long page nor a new width costs more than
// the blocks in view. A block that has not been laid out yet is given a height from its length.
//
// The page's height, and the places of the blocks below the last one laid out, are thus estimates until they are
// reached. A place in the page is kept as a block and the distance from its top, so that what is in view stays there
// when the blocks above it turn out higher or lower, or the width changes. App thread only.
class PageLayout {
public:
    // A place in the page that outlives a new width.
    struct Place {
        std::size_t block = 0;
        double below = -kPageMargin; // its top, in the page's own pixels: the page's top by default
    };

    PageLayout(PangoFonts& fonts, const PageText& page, int pixelWidth, double scale);

    int width() const { return width_; }
    double height();

    // Lays out the blocks that the band of that height meets from the place down, and then measures those that are
    // not yet, from the top of the page, as long as the time allows. It gives whether every block has been measured.
    bool prepare(const Place& top, double seen, Milliseconds time);
    void draw(host::Bitmap& target, double top);

    Place placeOf(double top);
    double topOf(const Place& place);

private:
    struct Block {
        double height = 0;
        bool measured = false;
        GPtr<PangoLayout> layout; // while it is near the band in view
    };

    void measure(std::size_t index);
    const std::vector<double>& tops();
    std::size_t blockAt(double y);

    PangoFonts& fonts_;
    const PageText& page_;
    int width_;
    double scale_;
    std::vector<Block> blocks_;
    std::vector<double> tops_; // of each block, and the page's end after them; empty once a height has changed
};

} // namespace vosa::desktop
