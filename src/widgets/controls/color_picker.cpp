#include "widgets/controls/color_picker.h"

#include <algorithm>

namespace vosa::widgets {
namespace {

constexpr double kWidth = 400;
constexpr std::size_t kColumns = 5;
constexpr double kColumnStep = Swatch::kSize + 10;
constexpr double kRowOffset = 40;

// The two bright greens, on which a light mark would not show.
constexpr std::size_t kBrightColors[] = {6, 7};

bool isTaken(Color color, const ColorPicker::Options& options) {
    const auto hasIt = [&](std::optional<Color> used) { return used && options.isSameColor(*used, color); };
    return options.family.size() < options.colors.size() && std::ranges::any_of(options.family, hasIt);
}

} // namespace

ColorPicker::ColorPicker(const Options& options) : Node("colorpicker", {kWidth, scene::screenHeight()}) {
    for (const Color color : options.colors) {
        const std::size_t index = cbs_.size();
        const bool bright = color == kWhite || std::ranges::count(kBrightColors, index) > 0;
        Swatch& swatch = *cbs_.emplace_back(add<Swatch>(color, bright ? Swatch::Marks::dark : Swatch::Marks::light));
        swatch.moveTo((static_cast<double>(index % kColumns) - (kColumns - 1) / 2.0) * kColumnStep,
                      index < kColumns ? -kRowOffset : kRowOffset);
        swatch.circle->click = guarded([this, &swatch] { updateList(swatch); });
        if (isTaken(color, options))
            swatch.taken();
    }
}

void ColorPicker::activate() {
    Node::activate();
    for (const auto& swatch : cbs_) {
        if (swatch->istaken() || swatch->alpha != 1)
            swatch->deactivate();
    }
}

void ColorPicker::updateList(Swatch& chosen) {
    for (const auto& swatch : cbs_)
        swatch->deSelect();
    selectedColor = chosen.color();
    colorChosen();
    chosen.select();
}

} // namespace vosa::widgets
