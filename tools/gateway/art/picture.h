// A square picture that is drawn with Cairo and served as PNG. Used on one thread at a time.
#pragma once

#include "base/c_ptr.h"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace vosa::gateway {

using Rgb = std::uint32_t; // 0xRRGGBB

class Picture {
public:
    explicit Picture(int size);

    cairo_t* cairo() const { return cairo_.get(); }

    void setColor(Rgb color, double alpha = 1);

    // Adds the outline of a text to the path, centred on the origin.
    void addText(const std::string& text, double size);

    std::string png() const;

private:
    CPtr<cairo_surface_t, cairo_surface_destroy> surface_;
    CPtr<cairo_t, cairo_destroy> cairo_;
};

} // namespace vosa::gateway
