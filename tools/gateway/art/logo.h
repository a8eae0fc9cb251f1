#pragma once

#include <string>

namespace vosa::gateway {

struct Logo {
    std::string mark; // up to three letters
    int hue = 0;      // in degrees
};

// A channel's logo as PNG: its mark on a badge in the shape of a TV screen.
std::string drawLogo(const Logo& logo);

} // namespace vosa::gateway
