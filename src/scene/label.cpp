/*
 * Renders a line of text into a texture at twice its size, on a node scaled by half. `settext`
 * measures the text, sizes the node with margins, then renders a bitmap of that size and uploads
 * it. The colour is applied only in `paint`. Once unloaded, a label still measures new text but
 * renders and draws nothing.
 */
#include "scene/label.h"

#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"

#include <algorithm>

namespace vosa::scene {
namespace {

constexpr double kSharpness = 2;

// Room for accents and descenders, as shares of the font size.
constexpr double kTopMargin = 1.0 / 6;
constexpr double kBothMargins = 1.0 / 4;

// A line can come from the gateway, and must not outgrow a texture.
constexpr int kWidestLine = 8192;

} // namespace

Label::Label(std::string text, double fontsize, host::Font font, Color color)
    : color(color), fontsize_(fontsize * kSharpness), font_(std::move(font)) {

    if (text.empty())
        text.push_back(' ');
    identifier = fmt::format("text({},{:.14g})", text, fontsize);
    checkGlError("text 1");
    // Must come before `settext`, which stops after measuring when there is no texture.
    texture_ = std::make_shared<Texture>(identifier);
    settext(std::move(text));
    setScale(1 / kSharpness);
    checkGlError("text 2");
}

void Label::settext(std::string text) {
    text_ = std::move(text);
    const auto measured = host::measureText(text_, font_, fontsize_);
    baseline_ = measured.baseline + fontsize_ * kTopMargin;
    // At a given size of 12, `fontsize_` is 24: the baseline moves down 4 and the height grows by
    // 6, which leaves 2 below.
    resize(std::clamp(measured.width, 1, kWidestLine), std::max(measured.height, 1) + fontsize_ * kBothMargins);
    if (!texture_)
        return;

    auto bitmap = host::Bitmap::newWithSize(size.width, size.height, 8).value();
    host::renderText(text_, 0, baseline_, font_, fontsize_, bitmap);
    texture_->upload(bitmap);
    checkGlError("text, settext");
}

double Label::givenFontsize() const {
    return fontsize_ / kSharpness;
}

bool Label::fits(const std::string& text, double fontsize, const host::Font& font) {
    return host::measureText(text, font, fontsize * kSharpness).width <= kWidestLine;
}

void Label::unload() {
    texture_ = nullptr;
    onUnload();
}

void Label::paint() {
    if (texture_)
        paintTexture(shaders::kCoverage, *texture_, color);
}

} // namespace vosa::scene
