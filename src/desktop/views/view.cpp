#include "desktop/views/view.h"

#include "desktop/views/view_stack.h"

namespace vosa::desktop {

bool View::isOpen() const {
    return stack_.holds(*this);
}

std::optional<host::Bitmap> View::snapshot() {
    auto picture = host::Bitmap::newWithSize(std::ceil(bounds().width), std::ceil(bounds().height));
    if (!picture)
        return std::nullopt;
    drawInto(*picture, areaOf(*picture), [this](cairo_t* cairo) {
        cairo_scale(cairo, stack_.density(), stack_.density());
        Painter painter(cairo, stack_.fonts);
        paint(painter);
    });
    return std::move(*picture);
}

void View::open() {
    stack_.add(*this);
}

void View::close() {
    stack_.remove(*this);
}

void View::repaint() {
    stack_.invalidate(*this);
}

Size View::size() const {
    return {bounds().width / stack_.density(), bounds().height / stack_.density()};
}

Rect View::bounds() const {
    return stack_.screen();
}

} // namespace vosa::desktop
