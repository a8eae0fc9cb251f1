#pragma once

#include "app/common.h"
#include "app/views/common/row_style.h"
#include "scene/label.h"

namespace vosa::app {

// From the screen's edges to what stands at the ends of a row.
inline constexpr double kRowInset = 35;

// Along the row's lower edge.
using rows::addShadow;

struct LineStyle {
    double fontsize = 22;
    host::Font font = fonts().helvetica_regular;
    Color color = kWhite;
    double width = 410; // at most
};

// A label of the text, cut to the style's width as `rows::fitText` does.
std::shared_ptr<scene::Label> makeLine(std::string_view text, const LineStyle& style, std::string_view tail = {});

// What an open row shows below itself comes out from behind the row, and is active once it has arrived.
void slideOut(scene::Node& panel, Callback<void()> arrived);
void fadeAway(scene::Node& panel);

// Where such a panel rests, from the row's centre.
double panelRestingY(const scene::Node& panel);

} // namespace vosa::app
