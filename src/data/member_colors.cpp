#include "data/member_colors.h"

#include <cmath>
#include <span>

namespace vosa::data {
namespace {

constexpr std::array kOldColors = {rgb(0xF9DC00), rgb(0xFF6319), rgb(0x9E237A), rgb(0xC41B79), rgb(0xC7C2BA),
                                   rgb(0x0083BE), rgb(0x00B48C), rgb(0xBED600), kBlack,        kWhite};

std::optional<std::size_t> indexIn(std::span<const Color> table, std::optional<Color> color) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (isSameColor(table[i], color))
            return i;
    }
    return std::nullopt;
}

} // namespace

bool isSameColor(std::optional<Color> a, std::optional<Color> b) {
    const auto near = [](double x, double y) { return std::abs(std::floor(x * 255) - std::floor(y * 255)) <= 1; };
    return a && b && near(a->red, b->red) && near(a->green, b->green) && near(a->blue, b->blue);
}

int getColorId(std::optional<Color> color) {
    return static_cast<int>(indexIn(kMemberColors, color).value_or(0)) + 1;
}

Color currentColorFor(Color stored) {
    const auto index = indexIn(kOldColors, stored);
    return index ? kMemberColors[*index] : stored;
}

} // namespace vosa::data
