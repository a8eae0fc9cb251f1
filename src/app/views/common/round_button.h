#pragma once

#include "app/common.h"
#include "widgets/controls/circle_button.h"

namespace vosa::app {

// The round button that most screens end with.
inline std::shared_ptr<widgets::CircleButton> makeRoundButton(const std::string& label, Color color = kGreen,
                                                              double diameter = 110) {
    return make<widgets::CircleButton>(widgets::CircleButton::Options{
        .identifier = label + " button", .diameter = diameter, .color = color, .label = label});
}

} // namespace vosa::app
