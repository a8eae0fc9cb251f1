/*
 * Renders rich text into a picture, either through the platform's renderer or by the app's own
 * layout, as form_ and the platform decide. renderHtml strips the shadow and gravity, adjusts the
 * colour or the bold face for some forms, and passes the style on to renderHtmlWithShadow, which
 * makes the choice. A host renderer that is missing or gives no picture comes back as a failure in
 * the Result.
 */
#include "scene/text/text_renderer.h"

#include "host/runtime.h"
#include "scene/text/lines_picture.h"

namespace vosa::scene {
namespace {

using Rendered = Result<std::unique_ptr<Picture>>;

// The opaque colours are the lowest of the platform's packed numbers, which puts every other one nearest to one end.
host::Rgba clampedToOpaque(host::Rgba color) {
    // Only alpha counts for a translucent colour, and its hue is lost: 128 gives black and 127
    // gives white.
    return color.alpha == 255 ? color : color.alpha >= 128 ? host::kOpaqueBlack : host::kOpaqueWhite;
}

Rendered renderInHost(std::string_view html, const RichTextStyle& style, Gravity byDefault) {
    const auto renderer = host::services().newTextViewRender();
    if (!renderer)
        return failure("Error while creating renderer.");
    if (auto picture = renderer->renderHtml(html, {.pixelWidth = host::wholePixels(style.pixelWidth),
                                                   .fgColor = style.fgColor,
                                                   .bgColor = style.bgColor,
                                                   .textSize = style.textSize,
                                                   .font = style.font.regular,
                                                   .lineSpacing = style.lineSpacing,
                                                   .shadow = style.shadow,
                                                   .gravity = style.gravity.value_or(byDefault)}))
        return picture;
    return failure("Error while rendering HTML.");
}

FontSet completed(FontSet fonts) {
    if (!fonts.regular)
        fonts.regular = host::defaultFont();
    // The bold face comes from the default font, even beside a regular one that the caller chose;
    // if it cannot be made, bold text uses the regular face.
    if (!fonts.bold)
        fonts.bold = host::copyWithStyle(host::defaultFont(), host::FontStyle::bold).value_or(fonts.regular);
    return fonts;
}

Rendered renderInApp(std::string_view html, const RichTextStyle& style) {
    auto layout = html_renderer::renderHtml(html, {.layoutWidth = style.pixelWidth,
                                                   .textSize = style.textSize,
                                                   .lineSpacing = style.lineSpacing,
                                                   .contentFonts = completed(style.font)});
    if (style.gravity == Gravity::centre)
        html_renderer::centreLines(layout);
    // Centre gravity centres the lines both ways, while style.middle alone moves them only
    // vertically.
    const bool middle = style.middle || style.gravity == Gravity::centre;
    return std::make_unique<LinesPicture>(std::move(layout), style.fgColor, style.shadow,
                                          middle ? LinesPicture::Rows::middle : LinesPicture::Rows::top);
}

} // namespace

Rendered TextRenderer::renderHtml(std::string_view html, RichTextStyle style) const {
    style.shadow = {};
    // With no gravity set, the host path falls back to its byDefault argument, and the app's
    // layout stays at the left and top.
    style.gravity.reset();
    if (form_ == Form::android)
        style.fgColor = clampedToOpaque(style.fgColor);
    // Bold passages then look like the rest. If no regular font is set either, completed() fills
    // in both faces from the default font.
    if (form_ == Form::ios)
        style.font.bold = style.font.regular;
    return renderHtmlWithShadow(html, std::move(style));
}

Rendered TextRenderer::renderHtmlWithShadow(std::string_view html, RichTextStyle style) const {
    if (form_ == Form::android)
        return renderInHost(html, style, Gravity::left);
    // On iOS this form falls through to the app's own layout and keeps its shadow.
    if (form_ == Form::older && !host::isIos())
        return renderInHost(html, style, Gravity::none);
    if (form_ == Form::earlierIos)
        style.shadow = {};
    return renderInApp(html, style);
}

TextRenderer textRenderer() {
    return TextRenderer(host::isIos() ? TextRenderer::Form::ios : TextRenderer::Form::android);
}

} // namespace vosa::scene
