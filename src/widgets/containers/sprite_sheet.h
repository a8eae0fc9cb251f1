#pragma once

#include "scene/image.h"

namespace vosa::widgets {

// A picture cut into a grid of equal frames, which any number of sprites can play.
struct SpriteSheet {
    // From the package that is being built, or else from the assets. A picture that cannot be loaded is logged, and
    // gives a sheet with no frames.
    static SpriteSheet newSheet(const std::string& name, int columns, int rows);

    std::string name;
    double spritewidth = 0;
    double spriteheight = 0;
    std::vector<std::shared_ptr<scene::Image>> frames; // row by row, from the top left
};

} // namespace vosa::widgets
