#pragma once

#include "base/color.h"

#include <array>
#include <optional>

namespace vosa::data {

inline constexpr std::array kMemberColors = {rgb(0xFFCD64), rgb(0xFF9B00), rgb(0x9B009B), rgb(0xE12364), rgb(0xA0A0A0),
                                             rgb(0x0099FF), rgb(0x32FF00), rgb(0xCDFF32), kBlack,        kWhite};

// Within one level of 255 in every channel. An absent colour is like no other.
bool isSameColor(std::optional<Color> a, std::optional<Color> b);

// The member colour's number, from 1; and 1 for any other colour.
int getColorId(std::optional<Color> color);

// The member colour that has taken the place of an earlier version's, or else the colour itself.
Color currentColorFor(Color stored);

} // namespace vosa::data
