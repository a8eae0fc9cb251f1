/*
 * Computes one frame's easing from the gap that is left, so steps shrink as the target nears.
 */
#include "widgets/containers/motion.h"

#include <algorithm>
#include <cmath>

namespace vosa::widgets {
namespace {

constexpr double kLongestMove = 100; // milliseconds

} // namespace

double Range::limit(double value) const {
    return std::max(std::min(value, most), least);
}

double Motion::move(double value, double target, double milliseconds) const {
    // Capped, so a long stall counts as about 6 frames.
    const double frames = std::min(milliseconds, kLongestMove) / kNominalFrame;
    const double step = frames * std::min(std::abs(target - value) / inertia, maxspeed);
    if (step < leastStep)
        return target;
    // The target bounds the step: at inertia 5, those 6 frames would cover 1.2 times the gap and
    // overshoot.
    return target > value ? std::min(value + step, target) : std::max(value - step, target);
}

double Motion::springBack(double value, Range range, double milliseconds) const {
    if (value > range.most)
        value = move(value, range.most, milliseconds / 2);
    if (value < range.least)
        value = move(value, range.least, milliseconds / 2);
    return value;
}

} // namespace vosa::widgets
