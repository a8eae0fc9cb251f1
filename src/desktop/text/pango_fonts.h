#pragma once

#include "desktop/assets.h"
#include "desktop/graphics/g_ptr.h"
#include "host/fonts.h"

#include <pango/pango.h>

#include <map>

namespace vosa::desktop {

// Typefaces from the assets and the system, shaped by Pango. A letter that a face lacks comes from another one.
class PangoFonts final : public host::FontFunctions {
public:
    explicit PangoFonts(const Assets& assets);

    host::Font getDefaultFont() override { return defaultFont_; }
    host::Font systemFont(const std::string& name, host::FontStyle style) override;

    // A face that the app names and the assets lack is replaced by a free one that suits its role.
    host::Font fontFromAssets(const std::string& name) override;
    host::Font fontFromFile(const std::string& fullpath) override;
    host::Font copyWithStyle(const host::Font& font, host::FontStyle style) override;

    host::TextMetrics measureText(std::string_view text, const host::Font& font, int fontSize) override;
    void renderText(std::string_view text, int x, int y, const host::Font& font, int fontSize, host::Bitmap& target,
                    host::Rgba color) override;

    // An empty layout in that font, at a size in pixels, for the host's own text.
    GPtr<PangoLayout> newLayout(const host::Font& font, double size);

private:
    PangoContext* context();
    PangoLayout* layOutLine(std::string_view text, const host::Font& font, int size);

    const Assets& assets_;
    host::Font defaultFont_;
    std::map<std::string, host::Font> files_;

    // Made at the first use: reading the system's fonts is the slowest part of a start.
    GPtr<PangoFontMap> fontMap_;
    GPtr<PangoContext> context_;
    GPtr<PangoLayout> line_;
    std::string lineText_; // what `line_` holds
};

} // namespace vosa::desktop
