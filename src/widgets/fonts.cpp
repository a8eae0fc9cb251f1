/*
 * Loads the typefaces once into a table that FontLibrary keeps, choosing by screen and platform
 * which files are needed. A font that fails to load throws, so a table is complete or does not
 * exist.
 */
#include "widgets/fonts.h"

#include "host/runtime.h"

#include <stdexcept>

namespace vosa::widgets {
namespace {

host::Font assetFont(const char* asset) {
    const auto font = host::loadFont(host::resources(asset));
    if (!font)
        throw std::runtime_error(font.error());
    return *font;
}

Fonts loadFonts() {
    Fonts table;
    table.helvetica_medium = assetFont("HelveticaNeueLTStd-Bd.otf");
    table.helvetica_regular = assetFont("HelveticaNeueLTStd-Md.otf");
    table.helvetica_light =
        isDenseScreen() || host::isIos() ? assetFont("HelveticaNeueLTStd-Lt.otf") : table.helvetica_regular;
    // Set after the light face, which it may fall back on. On a screen that is not dense, thin
    // equals light, and light equals regular unless it is iOS.
    table.helvetica_thin = isDenseScreen() ? assetFont("HelveticaNeueLTStd-Th.otf") : table.helvetica_light;
    table.heading = assetFont("Quarzo_Rg.otf");
    return table;
}

} // namespace

FontLibrary::FontLibrary() : fonts(loadFonts()) {}

host::Font fontOr(host::Font Fonts::*font, const char* fallbackAsset) {
    // Without a library the fallback is loaded anew at each call, and a failure throws.
    return FontLibrary::hasInstance() ? fonts().*font : assetFont(fallbackAsset);
}

bool isDenseScreen() {
    return host::layout().layoutScale.x < 1;
}

} // namespace vosa::widgets
