#include "desktop/text/pango_fonts.h"

#include "base/utf8.h"
#include "desktop/graphics/cairo_bitmap.h"
#include "host/filesystem_utils.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vosa::desktop {
namespace {

using Description = CPtr<PangoFontDescription, pango_font_description_free>;

constexpr const char* kTextFamily = "Roboto";
constexpr double kMaxFontSize = 4096;

struct Substitute {
    std::string_view asset;
    const char* family;
    PangoWeight weight;
};

constexpr std::array kSubstitutes{
    Substitute{"HelveticaNeueLTStd-Bd.otf", kTextFamily, PANGO_WEIGHT_MEDIUM},
    Substitute{"HelveticaNeueLTStd-Md.otf", kTextFamily, PANGO_WEIGHT_NORMAL},
    Substitute{"HelveticaNeueLTStd-Lt.otf", kTextFamily, PANGO_WEIGHT_LIGHT},
    Substitute{"HelveticaNeueLTStd-Th.otf", kTextFamily, PANGO_WEIGHT_THIN},
    Substitute{"Quarzo_Rg.otf", "Comfortaa,Roboto", PANGO_WEIGHT_NORMAL},
    Substitute{"Roboto-Light.ttf", kTextFamily, PANGO_WEIGHT_LIGHT},
    Substitute{"Roboto-Thin.ttf", kTextFamily, PANGO_WEIGHT_THIN},
};

struct Face final : host::FontHandle {
    explicit Face(Description made) : description(std::move(made)) {}

    Description description;
};

host::Font toFont(Description description) {
    return host::Font(std::make_shared<Face>(std::move(description)));
}

Description describe(const host::Font& font) {
    return Description(pango_font_description_copy(static_cast<const Face&>(font.handle()).description.get()));
}

host::Font fontOfFamily(const char* family, PangoWeight weight = PANGO_WEIGHT_NORMAL) {
    Description description(pango_font_description_new());
    pango_font_description_set_family(description.get(), family);
    pango_font_description_set_weight(description.get(), weight);
    return toFont(std::move(description));
}

void setFont(PangoLayout* layout, const host::Font& font, double size) {
    const Description description = describe(font);
    pango_font_description_set_absolute_size(description.get(), std::min(size, kMaxFontSize) * PANGO_SCALE);
    pango_layout_set_font_description(layout, description.get());
}

bool isControl(unsigned char byte) {
    return byte < ' ';
}

} // namespace

PangoFonts::PangoFonts(const Assets& assets) : assets_(assets), defaultFont_(fontOfFamily(kTextFamily)) {}

host::Font PangoFonts::systemFont(const std::string& name, host::FontStyle style) {
    return name.empty() ? host::Font() : copyWithStyle(fontOfFamily(utf8::repaired(name).c_str()), style);
}

host::Font PangoFonts::fontFromAssets(const std::string& name) {
    if (host::filesystem_utils::staysInside(name) && assets_.resourceExists(name))
        return fontFromFile(assets_.locate(name));
    const auto substitute = std::ranges::find(kSubstitutes, name, &Substitute::asset);
    return substitute == kSubstitutes.end() ? host::Font() : fontOfFamily(substitute->family, substitute->weight);
}

host::Font PangoFonts::fontFromFile(const std::string& fullpath) {
    if (const auto known = files_.find(fullpath); known != files_.end())
        return known->second;

    const auto* file = reinterpret_cast<const FcChar8*>(fullpath.c_str());
    int faces = 0;
    const CPtr<FcPattern, FcPatternDestroy> pattern(FcFreeTypeQuery(file, 0, nullptr, &faces));
    FcChar8* family = nullptr;
    if (!pattern || FcPatternGetString(pattern.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        !FcConfigAppFontAddFile(nullptr, file))
        return {};
    if (fontMap_)
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_.get()));
    return files_[fullpath] = toFont(Description(pango_fc_font_description_from_pattern(pattern.get(), FALSE)));
}

host::Font PangoFonts::copyWithStyle(const host::Font& font, host::FontStyle style) {
    Description description = describe(font);
    pango_font_description_set_weight(description.get(),
                                      style == host::FontStyle::bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(),
                                     style == host::FontStyle::italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return toFont(std::move(description));
}

host::TextMetrics PangoFonts::measureText(std::string_view text, const host::Font& font, int fontSize) {
    PangoLayout* line = layOutLine(text, font, fontSize);
    PangoRectangle ink;
    PangoRectangle box;
    pango_layout_get_extents(line, &ink, &box);
    // The width becomes that of a bitmap, which must hold a last letter that leans out of its box. The sum is taken
    // wide, since a long line's ends lie near the range of an int.
    const std::int64_t right = std::max<std::int64_t>(box.width, std::int64_t{ink.x} + ink.width);
    return {.width = static_cast<int>(std::min<std::int64_t>((right + PANGO_SCALE - 1) / PANGO_SCALE, INT_MAX)),
            .height = PANGO_PIXELS_CEIL(box.height),
            .baseline = PANGO_PIXELS(pango_layout_get_baseline(line))};
}

void PangoFonts::renderText(std::string_view text, int x, int y, const host::Font& font, int fontSize,
                            host::Bitmap& target, host::Rgba color) {
    PangoLayoutLine* line = pango_layout_get_line_readonly(layOutLine(text, font, fontSize), 0);
    PangoRectangle ink;
    pango_layout_line_get_pixel_extents(line, &ink, nullptr);
    drawInto(target, {x + ink.x - 1.0, y + ink.y - 1.0, ink.width + 2.0, ink.height + 2.0}, [&](cairo_t* cairo) {
        setSource(cairo, color);
        cairo_move_to(cairo, x, y);
        pango_cairo_show_layout_line(cairo, line);
    });
}

GPtr<PangoLayout> PangoFonts::newLayout(const host::Font& font, double size) {
    GPtr<PangoLayout> layout(pango_layout_new(context()));
    setFont(layout.get(), font, size);
    return layout;
}

PangoContext* PangoFonts::context() {
    if (context_)
        return context_.get();
    fontMap_.reset(pango_cairo_font_map_new());
    context_.reset(pango_font_map_create_context(fontMap_.get()));

    // Text is scaled and blended after it is drawn, so nothing may be fitted to pixels or to a display's colour
    // stripes.
    const CPtr<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_.get(), options.get());
    return context_.get();
}

PangoLayout* PangoFonts::layOutLine(std::string_view text, const host::Font& font, int size) {
    if (!line_) {
        line_.reset(pango_layout_new(context()));
        pango_layout_set_single_paragraph_mode(line_.get(), TRUE);
    }
    std::string shown = utf8::repaired(text);
    std::ranges::replace_if(shown, isControl, ' ');
    // A label is measured and then drawn: the second time the line is laid out already. A new font lays it out anew.
    setFont(line_.get(), font, size);
    if (shown != lineText_) {
        pango_layout_set_text(line_.get(), shown.c_str(), -1);
        lineText_ = std::move(shown);
    }
    return line_.get();
}

} // namespace vosa::desktop
