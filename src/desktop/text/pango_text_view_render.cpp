#include "desktop/text/pango_text_view_render.h"

#include "desktop/text/layout_picture.h"
#include "desktop/text/pango_fonts.h"
#include "desktop/text/styled_text.h"

namespace vosa::desktop {

std::unique_ptr<host::Picture> PangoTextViewRender::renderHtml(std::string_view html, const host::HtmlStyle& style) {
    if (style.pixelWidth <= 0 || !(style.textSize > 0))
        return nullptr;

    auto layout = fonts_.newLayout(style.font ? style.font : fonts_.getDefaultFont(), style.textSize);
    parseMarkup(html).applyTo(layout.get(), style.pixelWidth);
    if (style.gravity == host::Gravity::centre)
        pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
    if (style.lineSpacing != 1)
        pango_layout_set_line_spacing(layout.get(), static_cast<float>(style.lineSpacing));

    // In some faces the tilde of a capital Õ stands above the line's box.
    PangoRectangle ink;
    PangoRectangle box;
    pango_layout_get_pixel_extents(layout.get(), &ink, &box);
    const int headroom = std::max(-ink.y, 0);
    const PixelSize size{style.pixelWidth, headroom + std::max(box.height, ink.y + ink.height)};

    std::vector<LayoutPicture::Paragraph> paragraphs;
    paragraphs.push_back({.layout = std::move(layout), .topLeft = {0, double(headroom)}, .color = style.fgColor});
    return std::make_unique<LayoutPicture>(std::move(paragraphs), size, style.bgColor, style.shadow);
}

} // namespace vosa::desktop
