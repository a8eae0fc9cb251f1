#pragma once

#include "host/text_view_render.h"
#include "scene/text/font_set.h"

#include <optional>

namespace vosa::scene {

using host::Gravity;
using host::Picture;

// Measures are in pixels. A Color serves for any of the colours.
struct RichTextStyle {
    double pixelWidth = 0; // where lines wrap
    host::Rgba fgColor = host::kOpaqueBlack;
    host::Rgba bgColor = host::kOpaqueWhite; // screens want host::kTransparent
    double textSize = 12;
    FontSet font;
    double lineSpacing = 1;

    // Only renderHtmlWithShadow reads these two.
    host::Shadow shadow;
    std::optional<Gravity> gravity;

    // For a text placed by its centre. Where the app lays out the text itself, its picture has spare rows below the
    // lines, and this puts half of them above. A centred gravity does the same.
    bool middle = false;
};

// Turns a text with tags, which may wrap over several lines, into a picture:
//
//     auto picture = textRenderer().renderHtml("One<br>two", {.pixelWidth = 400, .fgColor = kWhite,
//                                              .bgColor = host::kTransparent, .textSize = 24, .font = font});
//     auto bitmap = (*picture)->toBitmap();
class TextRenderer {
public:
    enum class Form {
        android,    // the host lays out the text, and renderHtml makes its colour opaque
        older,      // as `android` with no such care; on iOS the app lays out the text
        ios,        // the app lays out the text, and renderHtml shows bold in the regular face
        earlierIos, // as `ios`, with a bold face and never a shadow
    };

    explicit TextRenderer(Form form) : form_(form) {}

    // Left-aligned, with no shadow.
    Result<std::unique_ptr<Picture>> renderHtml(std::string_view html, RichTextStyle style) const;

    // With the style's gravity and its shadow, if it has one.
    Result<std::unique_ptr<Picture>> renderHtmlWithShadow(std::string_view html, RichTextStyle style) const;

private:
    Form form_;
};

// The renderer of this platform.
TextRenderer textRenderer();

// The one that centred texts still use.
inline TextRenderer olderTextRenderer() {
    return TextRenderer(TextRenderer::Form::older);
}

} // namespace vosa::scene
