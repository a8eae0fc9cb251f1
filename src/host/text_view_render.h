#pragma once

#include "host/fonts.h"
#include "host/picture.h"

namespace vosa::host {

// How the lines lie in the layout's width. The values are the platform's masks; both that are in use clip.
enum class Gravity { none = 0, left = 0x0B, centre = 0x19 };

struct HtmlStyle {
    int pixelWidth = 0;
    Rgba fgColor;
    Rgba bgColor;
    double textSize = 0;
    Font font;
    double lineSpacing = 1;
    Shadow shadow;
    Gravity gravity = Gravity::none;
};

// The host's rich-text renderer. It knows <br>, <b>, <i> and entities, and shows any other "<" or "&" as typed.
class TextViewRender {
public:
    virtual ~TextViewRender() = default;

    // Null when it cannot be laid out.
    virtual std::unique_ptr<Picture> renderHtml(std::string_view html, const HtmlStyle& style) = 0;
};

} // namespace vosa::host
