#include "widgets/containers/transitions.h"

#include <numbers>

namespace vosa::widgets::transitions {

using enum Transition::Target;
using scene::inCubic, scene::inExpo, scene::inOutQuad, scene::inQuad, scene::outExpo, scene::outQuad;
using scene::screenHeight, scene::screenWidth;
using std::numbers::pi;

Transition dissolve() {
    return {.name = "dissolve", .show = {{alpha, 0, 1}}, .hide = {{alpha, 1, 0}}};
}

Transition scale() {
    return {.name = "scale",
            .show = {{alpha, 0, 1}, {scaleX, 0.2, 1}, {scaleY, 0.2, 1}},
            .hide = {{alpha, 1, 1}, {scaleX, 1, 1}, {scaleY, 1, 1}}};
}

Transition zoom() {
    return {.name = "zoom",
            .show = {{alpha, 0, 1, inCubic}, {scaleX, 0.2, 1, inCubic}, {scaleY, 0.2, 1, inCubic}},
            .hide = {{alpha, 1, 0}, {scaleX, 1, 3}, {scaleY, 1, 3}}};
}

Transition horizontal::reflection() {
    return {.name = "reflection", .show = {{x, screenWidth(), 0}, {z, 0.8, 1}}, .hide = {{x, 0, -screenWidth()}}};
}

Transition horizontal::basic_move() {
    return {.name = "move", .show = {{x, screenWidth(), 0}}, .hide = {{x, 0, -screenWidth()}}};
}

Transition horizontal::move_in() {
    return {.name = "move in", .show = {{x, screenWidth(), 0}}, .hide = {{x, 0, 0}}};
}

Transition horizontal::reveal() {
    return {.name = "reveal", .show = {{x, 0, 0}}, .hide = {{x, 0, -screenWidth(), inOutQuad}}, .reverse_draw = true};
}

Transition horizontal::object_push() {
    return {.name = "object push", .show = {{x, screenWidth(), 0, outQuad}}, .hide = {{x, 0, -screenWidth(), inQuad}}};
}

Transition horizontal::coverflow() {
    return {.name = "coverflow",
            .show = {{x, screenWidth(), 0}, {rotateY, 0.8 * pi, 0}, {alpha, -0.5, 1}},
            .hide = {{x, 0, -screenWidth()}, {rotateY, 0, -0.8 * pi}, {alpha, 1, -0.5}}};
}

Transition horizontal::perspective() {
    return {.name = "perspective",
            .show = {{x, -screenWidth(), 0},
                     {y, -screenHeight(), 0},
                     {rotateX, pi / 3, 0, inCubic},
                     {rotateY, -pi / 3, 0, inCubic}},
            .hide = {{x, 0, -screenWidth()}, {y, 0, 0}, {rotateX, 0, pi / 4, outQuad}, {rotateY, 0, -pi / 4, outQuad}}};
}

Transition horizontal::revolve() {
    return {.name = "revolve", .show = {{alpha, 0, 1}, {rotateY, -pi, 0}}, .hide = {{alpha, 1, 0}, {rotateY, 0, pi}}};
}

Transition vertical::basic_move() {
    return {.name = "move", .show = {{y, screenHeight(), 0}}, .hide = {{y, 0, -screenHeight()}}};
}

Transition vertical::move_in() {
    return {.name = "move in",
            .show = {{y, screenHeight(), 0, outQuad}, {alpha, 0, 1, outExpo}},
            .hide = {{y, 0, 0}, {alpha, 1, 0, inExpo}}};
}

Transition vertical::reveal() {
    return {.name = "reveal",
            .show = {{y, 0, 0}, {alpha, 0, 1, outExpo}},
            .hide = {{y, 0, -screenHeight(), inQuad}, {alpha, 1, 0, inExpo}},
            .reverse_draw = true};
}

Transition vertical::object_push() {
    return {
        .name = "object push", .show = {{y, screenHeight(), 0, outQuad}}, .hide = {{y, 0, -screenHeight(), inQuad}}};
}

Transition vertical::coverflow() {
    return {.name = "coverflow",
            .show = {{x, screenWidth() / 2, 0}, {rotateY, pi / 4, 0}, {alpha, 0.5, 1}},
            .hide = {{x, 0, -screenWidth() / 2}, {rotateY, 0, -pi / 4}, {alpha, 1, 0.5}}};
}

Transition vertical::revolve() {
    return {.name = "revolve", .show = {{alpha, 0, 1}, {rotateX, -pi, 0}}, .hide = {{alpha, 1, 0}, {rotateX, 0, pi}}};
}

Transition vertical::timepicker() {
    return {.name = "timepicker",
            .show = {{y, 275, 0}, {rotateX, -2 * pi, 0}},
            .hide = {{y, 0, -512}, {rotateX, 0, 2 * pi}}};
}

} // namespace vosa::widgets::transitions
