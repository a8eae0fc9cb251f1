#pragma once

#include "desktop/graphics/g_ptr.h"
#include "host/picture.h"

#include <cairo.h>
#include <pango/pango.h>

#include <vector>

namespace vosa::desktop {

// Draws a layout with its top-left corner there.
void drawLayout(cairo_t* cairo, PangoLayout* layout, Point topLeft, host::Rgba color);
// Whether a layout whose top lies there draws anything in the rows from 0 up to that count.
bool meetsRows(PangoLayout* layout, double top, int rows);

// A picture of paragraphs that Pango has laid out.
class LayoutPicture final : public host::Picture {
public:
    struct Paragraph {
        GPtr<PangoLayout> layout;
        Point topLeft;
        host::Rgba color;
    };

    LayoutPicture(std::vector<Paragraph> paragraphs, PixelSize size, host::Rgba background, host::Shadow shadow = {})
        : Picture(size, background, shadow), paragraphs_(std::move(paragraphs)) {}

private:
    void drawText(host::Bitmap& target, int x, int y) const override;

    std::vector<Paragraph> paragraphs_;
};

} // namespace vosa::desktop
