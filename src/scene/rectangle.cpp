#include "scene/rectangle.h"

#include "scene/gl/glib.h"

#include <typeinfo>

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

void Rectangle::paint() {
    // `blend` follows the alpha, so that its owner reads what the draw did; on iOS it stays the owner's choice.
    if (!host::isIos())
        blend = absolutealpha() != 1;
    paintColor(color);
}

bool Rectangle::paintsOpaquely() const {
    // At full alpha even a blended colour replaces what lies beneath. A subclass may paint otherwise.
    return typeid(*this) == typeid(Rectangle) && absolutealpha() >= 1;
}

} // namespace vosa::scene
