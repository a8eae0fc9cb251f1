#include "desktop/text/layout_picture.h"

#include "desktop/graphics/cairo_bitmap.h"

#include <pango/pangocairo.h>

namespace vosa::desktop {

void LayoutPicture::drawText(host::Bitmap& target, int x, int y) const {
    drawInto(target, {double(x), 0, double(getWidth()), double(target.height())}, [&](cairo_t* cairo) {
        for (const Paragraph& paragraph : paragraphs_) {
            setSource(cairo, paragraph.color);
            cairo_move_to(cairo, x + paragraph.topLeft.x, y + paragraph.topLeft.y);
            pango_cairo_show_layout(cairo, paragraph.layout.get());
        }
    });
}

} // namespace vosa::desktop
