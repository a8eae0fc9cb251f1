#pragma once

#include "host/picture.h"
#include "scene/text/html_renderer.h"

namespace vosa::scene {

// A picture of lines that the app has laid out itself. It paints no background.
//
// The layout is one text size taller than its lines, as its first baseline lies a whole text size down, and the spare
// rows are at the bottom. A text placed by its centre, as a caption in a button or a row is, would ride high there, so
// such a picture can draw its lines in the middle of its height instead. Its height stays that of the layout, which
// the callers that make room for it rely on.
class LinesPicture final : public host::Picture {
public:
    enum class Rows { top, middle };

    LinesPicture(html_renderer::TextLayout layout, host::Rgba fgColor, host::Shadow shadow = {}, Rows rows = Rows::top);

private:
    void drawText(host::Bitmap& target, int x, int y) const override;

    int drop_ = 0; // in rows, from where the layout put the lines
    std::vector<html_renderer::Line> lines_;
    host::Rgba fgColor_;
};

} // namespace vosa::scene
