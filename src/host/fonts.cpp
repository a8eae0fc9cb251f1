/*
 * Stands between the app and the host's font functions, which do the actual loading, measuring and
 * drawing. A font that the host cannot give becomes a failure with a message, except the default
 * one, which is returned as it comes. All measuring ends in measureSubText, so its guards hold for
 * every caller.
 */
#include "host/fonts.h"

#include "host/runtime.h"

namespace vosa::host {
namespace {

std::size_t characterLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC1 ? 2 : 1;
}

} // namespace

Font defaultFont() {
    return services().fonts.getDefaultFont();
}

Result<Font> systemFont(const std::string& name, FontStyle style) {
    if (Font font = services().fonts.systemFont(name, style))
        return font;
    return failure("Could not load font: '{}'", name);
}

Result<Font> loadFont(const Path& path) {
    if (path.root() == Root::resources) {
        if (Font font = services().fonts.fontFromAssets(path.filename()))
            return font;
        return failure("Could not load font from asset path: '{}'.", path.filename());
    }
    // A document that does not exist fails here without the host being asked to load it.
    if (Font font = path.exists() ? services().fonts.fontFromFile(path.fullpath()) : Font())
        return font;
    return failure("Could not load font from file: '{}'", path.fullpath());
}

Result<Font> copyWithStyle(const Font& font, FontStyle style) {
    if (Font copy = font ? services().fonts.copyWithStyle(font, style) : Font())
        return copy;
    return failure("Could not copy font.");
}

TextMetrics measureText(std::string_view text, const Font& font, double fontSize) {
    return measureSubText(text, 0, text.size(), font, fontSize);
}

TextMetrics measureSubText(std::string_view text, std::size_t start, std::size_t length, const Font& font,
                           double fontSize) {
    // The negated comparison turns away a size that is NaN as well.
    if (text.empty() || !font || !(fontSize >= 1))
        return {};
    // substr throws when the start lies past the end, so the start is capped; an overlong length
    // it shortens itself.
    return services().fonts.measureText(text.substr(std::min(start, text.size()), length), font, wholePixels(fontSize));
}

std::size_t getCharacterCount(std::string_view text, const Font& font, double fontSize, double width) {
    std::size_t count = 0;
    while (count < text.size()) {
        const std::size_t longer = count + characterLength(text[count]);
        // Each round measures the whole run from the start. A last character with bytes missing is
        // not counted. For "aé", three bytes, the count goes 0, 1, 3.
        if (longer > text.size() || measureSubText(text, 0, longer, font, fontSize).width > width)
            break;
        count = longer;
    }
    return count;
}

void renderText(std::string_view text, double x, double y, const Font& font, double textSize, Bitmap& target,
                Rgba color) {
    if (font && textSize >= 1)
        services().fonts.renderText(text, wholePixels(x), wholePixels(y), font, wholePixels(textSize), target, color);
}

} // namespace vosa::host
