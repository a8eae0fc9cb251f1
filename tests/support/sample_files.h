#pragma once

#include "host/bitmap.h"

#include <array>

namespace vosa::test {

// Each of these gives a file's bytes.

// Its entries are not compressed, so that a test can find their bytes.
std::string archiveOf(std::initializer_list<std::pair<const char*, std::string_view>> entries);

// An archive of `count` entries: main.lua, which holds the script, and empty ones after it.
std::string crowdedArchive(std::string_view script, int count);

// These two need a running host. The clip shows each of its colours for a second.
inline constexpr std::array<host::Rgba, 3> kClipColors{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
std::string videoClip();
std::string pngOf(const host::Bitmap& picture);

host::Bitmap plainPicture(PixelSize size, host::Rgba color);

} // namespace vosa::test
