#include "widgets/dialogs/dialog.h"

#include "scene/rectangle.h"
#include "scene/scene.h"
#include "widgets/fonts.h"

namespace vosa::widgets {
namespace {

constexpr double kFontSize = 25;
constexpr Color kBoxColor = rgb(0x1F0F20);

} // namespace

Dialog::Dialog(host::Font font)
    : Focusable("Alert"), content_(add<Node>("alert box")), font_(font ? std::move(font) : fonts().helvetica_thin) {
    focus = [this] { scene::stealPointers(*this); };
}

TextStyle Dialog::textStyle(double width, Color color) const {
    return {.width = width, .color = color, .fontsize = kFontSize, .font = font_, .sharpen = Sharpen::always};
}

std::shared_ptr<scene::Node> Dialog::makeRectangle(Size size, Color color, double alpha) {
    auto rectangle = scene::make<scene::Rectangle>(size, color);
    rectangle->alpha = alpha;
    rectangle->blend = true;
    return rectangle;
}

std::shared_ptr<scene::Focusable> Dialog::makeBackground(Size size, double alpha) {
    auto box = scene::make<Focusable>("input box", size);
    box->add(makeRectangle(size, kBoxColor, alpha));
    return box;
}

} // namespace vosa::widgets
