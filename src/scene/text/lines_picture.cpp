#include "scene/text/lines_picture.h"

namespace vosa::scene {

LinesPicture::LinesPicture(html_renderer::TextLayout layout, host::Rgba fgColor, host::Shadow shadow)
    : Picture({host::wholePixels(layout.width), host::wholePixels(layout.height)}, host::kTransparent, shadow),
      lines_(std::move(layout.lines)), fgColor_(fgColor) {}

void LinesPicture::drawText(host::Bitmap& target, int x, int y) const {
    for (const html_renderer::Line& line : lines_) {
        const double top = line.y - line.ascent + y;
        if (top + line.height <= 0 || top >= target.height())
            continue;
        for (const html_renderer::Block& block : line.blocks)
            host::renderText(block.text, block.x + x, block.y + y, block.font, block.fontSize, target, fgColor_);
    }
}

} // namespace vosa::scene
