#include "scene/rectangle.h"

#include "scene/gl/glib.h"

namespace vosa::scene {

Rectangle::Rectangle(Size size, Color color)
    : Quad(fmt::format("rectangle({:.14g}x{:.14g})", size.width, size.height), size) {
    checkGlError("rectangle 0");
    // The program is shared, and found when the rectangle is drawn.
    checkGlError("rectangle 1");
    this->color = color;
    checkGlError("rectangle 2");
    blend = false;
}

} // namespace vosa::scene
