#include "widgets/containers/plain_scrollable.h"

namespace vosa::widgets {
namespace {

constexpr double kFlingScreens = 1.5;
constexpr double kInertia = 90 / kNominalFrame;

} // namespace

PlainScrollable::PlainScrollable(std::string identifier, Size size) : Scroller(std::move(identifier), size) {
    swipespeed = scene::screenHeight() * kFlingScreens;
}

Scroller::Rules PlainScrollable::rules() const {
    return {.view = {width(), height()},
            .x = {width() - contentsize.width, 0},
            .y = {height() - contentsize.height, 0},
            .motion = {.inertia = kInertia, .leastStep = kLeastStep}};
}

} // namespace vosa::widgets
