#include "scene/rectangle.h"

namespace vosa::scene {

Rectangle::Rectangle(Size size, Color color)
    : Quad(fmt::format("rectangle({:.14g}x{:.14g})", size.width, size.height), size), color(color) {
    blend = false;
}

} // namespace vosa::scene
