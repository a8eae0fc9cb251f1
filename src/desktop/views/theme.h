#pragma once

#include "host/bitmap.h"

// The look of the host's own views, which follows the app's. Measures are in layout units.
namespace vosa::desktop::theme {

inline constexpr host::Rgba kPlum = rgb(0x312232);
inline constexpr host::Rgba kDim = rgb(0x75687A);
inline constexpr host::Rgba kLine = rgb(0xD9D3DC);
inline constexpr host::Rgba kTint = rgb(0xF4F1F5);
inline constexpr host::Rgba kPaper = kWhite;
inline constexpr host::Rgba kGreen = rgb(0x00CC66);
inline constexpr host::Rgba kDarkGreen = rgb(0x00A352);
inline constexpr host::Rgba kOrange = rgb(0xE84E0A);
inline constexpr host::Rgba kBlue = rgb(0x0A6FD6);

inline constexpr double kWidth = 480;
inline constexpr double kMargin = 36;
inline constexpr double kCorner = 10;

constexpr host::Rgba faded(host::Rgba color, double alpha) {
    return {color.red, color.green, color.blue, host::Rgba::level(alpha)};
}

} // namespace vosa::desktop::theme
