/*
 * Makes the one-line labels of a row and moves the panel of an open one, which starts behind the
 * row and ends flush beneath it.
 */
#include "app/views/home/row_parts.h"

#include "app/views/home/row_list.h"
#include "host/picture.h"

namespace vosa::app {
namespace {

constexpr Duration kSlideTime = 300ms;
constexpr Duration kFadeTime = 100ms;

} // namespace

std::shared_ptr<scene::Label> makeLine(std::string_view text, const LineStyle& style, std::string_view tail) {
    const std::string line = rows::fitText(text, style.font, style.fontsize, style.width, tail);
    return make<scene::Label>(line.empty() ? " " : line, style.fontsize, style.font, style.color);
}

double panelRestingY(const scene::Node& panel) {
    // Puts the panel's top on the row's lower edge: a panel 110 high rests at 100, and 100 - 55 is
    // half of the row's 90.
    return (kRowHeight + panel.height()) / 2;
}

void slideOut(scene::Node& panel, Callback<void()> arrived) {
    panel.anim.stop();
    panel.visible = true;
    panel.alpha = 0;
    // Bottom edge on the row's lower edge, so the slide covers exactly the panel's own height.
    panel.setBottom(kRowHeight / 2);
    panel.anim.animate({to(panel.alpha, 1), to(panel.position.y, panelRestingY(panel))},
                       {.time = kSlideTime, .ease = inOutQuad, .onComplete = std::move(arrived)});
}

void fadeAway(scene::Node& panel) {
    panel.deactivate();
    panel.hide(kFadeTime);
}

} // namespace vosa::app
