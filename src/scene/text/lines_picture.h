#pragma once

#include "host/picture.h"
#include "scene/text/html_renderer.h"

namespace vosa::scene {

// A picture of lines that the app has laid out itself. It paints no background.
class LinesPicture final : public host::Picture {
public:
    LinesPicture(html_renderer::TextLayout layout, host::Rgba fgColor, host::Shadow shadow = {});

private:
    void drawText(host::Bitmap& target, int x, int y) const override;

    std::vector<html_renderer::Line> lines_;
    host::Rgba fgColor_;
};

} // namespace vosa::scene
