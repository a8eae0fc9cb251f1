#include "desktop/text/layout_picture.h"

#include "desktop/graphics/cairo_bitmap.h"

#include <pango/pangocairo.h>

namespace vosa::desktop {

void drawLayout(cairo_t* cairo, PangoLayout* layout, Point topLeft, host::Rgba color) {
    setSource(cairo, color);
    cairo_move_to(cairo, topLeft.x, topLeft.y);
    pango_cairo_show_layout(cairo, layout);
}

bool meetsRows(PangoLayout* layout, double top, int rows) {
    PangoRectangle ink;
    PangoRectangle box;
    pango_layout_get_pixel_extents(layout, &ink, &box);
    const int above = std::min(ink.y, box.y);
    const int below = std::max(ink.y + ink.height, box.y + box.height);
    return top + below > 0 && top + above < rows;
}

// Only the paragraphs that meet the bitmap are drawn, each from near it: Cairo's coordinates, like Pango's units,
// overflow far short of the height of a long page.
void LayoutPicture::drawText(host::Bitmap& target, int x, int y) const {
    drawInto(target, {double(x), 0, double(getWidth()), double(target.height())}, [&](cairo_t* cairo) {
        for (const Paragraph& paragraph : paragraphs_) {
            const Point topLeft{x + paragraph.topLeft.x, y + paragraph.topLeft.y};
            if (meetsRows(paragraph.layout.get(), topLeft.y, target.height()))
                drawLayout(cairo, paragraph.layout.get(), topLeft, paragraph.color);
        }
    });
}

} // namespace vosa::desktop
