/*
 * Draws lines that are already laid out into a bitmap, all moved down by one amount that is fixed
 * when the picture is made.
 */
#include "scene/text/lines_picture.h"

#include <cmath>

namespace vosa::scene {
namespace {

// How far the lines must move down to have as much room above them as below.
int dropToMiddle(const html_renderer::TextLayout& layout) {
    if (layout.lines.empty())
        return 0;
    const html_renderer::Line& first = layout.lines.front();
    const html_renderer::Line& last = layout.lines.back();
    const double top = first.y - first.ascent;
    const double bottom = last.y - last.ascent + last.height;
    // For a layout 24 high with one line at y 12, ascent 10 and height 12, top is 2 and bottom 14,
    // so the drop is 4 and leaves 6 rows on either side.
    return std::max(static_cast<int>(std::lround((layout.height - bottom - top) / 2)), 0);
}

} // namespace

// drop_ is declared before lines_ and so is set first, while the layout still has its lines.
LinesPicture::LinesPicture(html_renderer::TextLayout layout, host::Rgba fgColor, host::Shadow shadow, Rows rows)
    : Picture({host::wholePixels(layout.width), host::wholePixels(layout.height)}, host::kTransparent, shadow),
      drop_(rows == Rows::middle ? dropToMiddle(layout) : 0), lines_(std::move(layout.lines)), fgColor_(fgColor) {}

void LinesPicture::drawText(host::Bitmap& target, int x, int y) const {
    y += drop_;
    for (const html_renderer::Line& line : lines_) {
        const double top = line.y - line.ascent + y;
        if (top + line.height <= 0 || top >= target.height())
            continue;
        for (const html_renderer::Block& block : line.blocks)
            host::renderText(block.text, block.x + x, block.y + y, block.font, block.fontSize, target, fgColor_);
    }
}

} // namespace vosa::scene
