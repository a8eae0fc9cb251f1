#pragma once

#include "artwork/manifest.h"

#include <span>
#include <string>

namespace vosa::artwork {

// An SVG document that shows the pictures side by side on the app's plum, each with its name and size.
std::string contactSheet(std::span<const Picture> pictures);

} // namespace vosa::artwork
