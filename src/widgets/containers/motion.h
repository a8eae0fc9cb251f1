#pragma once

#include <limits>

namespace vosa::widgets {

// One frame at 60 a second, in milliseconds. Inertia and speeds are counted in these.
inline constexpr double kNominalFrame = 16.66;

struct Range {
    double least = 0;
    double most = 0;

    // The lower end wins where the two cross, as they do for content that is smaller than its view.
    double limit(double value) const;
    Range widened(double margin) const { return {least - margin, most + margin}; }
};

// How scroll containers and carousels move: each frame closes a share of the gap to the target, and a step too small
// to see lands on it exactly. So a step of no time at all arrives at once.
struct Motion {
    double inertia = 1;   // the frames that the whole gap would take at the speed of the first
    double leastStep = 0; // a shorter step lands on the target
    double maxspeed = std::numeric_limits<double>::infinity(); // in a frame

    double move(double value, double target, double milliseconds) const;

    // Draws a value that is past an end towards that end, at half the rate.
    double springBack(double value, Range range, double milliseconds) const;
};

} // namespace vosa::widgets
