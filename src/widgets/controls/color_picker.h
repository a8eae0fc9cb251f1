#pragma once

#include "widgets/controls/swatch.h"

#include <span>

namespace vosa::widgets {

// The member colours in two rows of five. Those that the family uses are crossed out, unless that could leave none.
//
//     add<ColorPicker>(ColorPicker::Options{.colors = kMemberColors, .family = used, .isSameColor = isSameColor});
class ColorPicker final : public scene::Node {
public:
    struct Options {
        std::span<const Color> colors;
        std::vector<std::optional<Color>> family; // an entry for every member, the user included
        Callback<bool(Color, Color)> isSameColor;
    };

    explicit ColorPicker(const Options& options);

    // In the order of the colours.
    const std::vector<std::shared_ptr<Swatch>>& cbs() const { return cbs_; }

    void activate() override;

    std::optional<Color> selectedColor;
    Callback<void()> colorChosen; // for every choice, of the same colour too

private:
    void updateList(Swatch& chosen);

    std::vector<std::shared_ptr<Swatch>> cbs_;
};

} // namespace vosa::widgets
