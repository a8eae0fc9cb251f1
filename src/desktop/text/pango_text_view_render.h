#pragma once

#include "host/text_view_render.h"

namespace vosa::desktop {

class PangoFonts;

// Wraps rich text with Pango.
class PangoTextViewRender final : public host::TextViewRender {
public:
    explicit PangoTextViewRender(PangoFonts& fonts) : fonts_(fonts) {}

    std::unique_ptr<host::Picture> renderHtml(std::string_view html, const host::HtmlStyle& style) override;

private:
    PangoFonts& fonts_;
};

} // namespace vosa::desktop
