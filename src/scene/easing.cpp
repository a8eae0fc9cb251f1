/*
 * Defines the easing curves as plain functions from position to share of the way. Apart from the
 * elastic pair, an out curve is its in curve turned round, 1 - f(1 - p), and an in-out curve runs
 * f(2p) / 2 up to the middle and the turned half after it. The lambdas capture nothing, so they
 * convert to function pointers, and constinit has the objects ready before any dynamic
 * initialisation.
 */
#include "scene/easing.h"

#include <cmath>
#include <numbers>

namespace vosa::scene {
namespace {

using std::numbers::pi;

double square(double x) {
    return x * x;
}
double cube(double x) {
    return x * x * x;
}
double quart(double x) {
    return square(square(x));
}
double swing(double x) {
    return std::sin((x - 0.0777777) * 6 * pi);
}

} // namespace

constinit const Easing linear{[](double p) { return p; }};

constinit const Easing inQuad{square};
constinit const Easing outQuad{[](double p) { return p * (2 - p); }};
// The halves meet at 0.5: position 0.25 gives 0.125 and 0.75 gives 0.875.
constinit const Easing inOutQuad{[](double p) { return p < 0.5 ? 2 * square(p) : 1 - square(2 * p - 2) / 2; }};

constinit const Easing inCubic{cube};
constinit const Easing outCubic{[](double p) { return cube(p - 1) + 1; }};
constinit const Easing inOutCubic{[](double p) { return p < 0.5 ? 4 * cube(p) : 1 + cube(2 * p - 2) / 2; }};

constinit const Easing inQuart{quart};
constinit const Easing outQuart{[](double p) { return 1 - quart(p - 1); }};
constinit const Easing inOutQuart{[](double p) { return p < 0.5 ? 8 * quart(p) : 1 - quart(2 * p - 2) / 2; }};

constinit const Easing inSine{[](double p) { return 1 - std::cos(p * pi / 2); }};
constinit const Easing outSine{[](double p) { return std::sin(p * pi / 2); }};
constinit const Easing inOutSine{[](double p) { return (1 - std::cos(p * pi)) / 2; }};

// Starts at 2^-10, about 0.00098, and reaches 1 exactly; outExpo starts at 0 and stops at about
// 0.99902.
constinit const Easing inExpo{[](double p) { return std::exp2(10 * (p - 1)); }};
constinit const Easing outExpo{[](double p) { return 1 - std::exp2(-10 * p); }};
constinit const Easing inOutExpo{
    [](double p) { return p < 0.5 ? std::exp2(10 * (2 * p - 1)) / 2 : 1 - std::exp2(-10 * (2 * p - 1)) / 2; }};

// Past position 1 the root is of a negative number and yields NaN, so callers must keep within the
// range, as Animator does.
constinit const Easing inCirc{[](double p) { return 1 - std::sqrt(1 - square(p)); }};
constinit const Easing outCirc{[](double p) { return std::sqrt(1 - square(p - 1)); }};
constinit const Easing inOutCirc{[](double p) {
    return p < 0.5 ? (1 - std::sqrt(1 - square(2 * p))) / 2 : (1 + std::sqrt(1 - square(2 * p - 2))) / 2;
}};

constinit const Easing inElastic{[](double p) { return -std::exp2(10 * (p - 1)) * swing(p - 1); }};
constinit const Easing outElastic{[](double p) { return std::exp2(-10 * p) * swing(p) + 1; }};

} // namespace vosa::scene
