#pragma once

#include "host/fonts.h"

namespace vosa::scene {

// The faces of a rich text. A single font is a set with no bold face of its own.
struct FontSet {
    FontSet(host::Font regular = {}, host::Font bold = {}) : regular(std::move(regular)), bold(std::move(bold)) {}

    host::Font regular;
    host::Font bold;
};

} // namespace vosa::scene
