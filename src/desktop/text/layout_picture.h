#pragma once

#include "desktop/graphics/g_ptr.h"
#include "host/picture.h"

#include <pango/pango.h>

#include <vector>

namespace vosa::desktop {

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
