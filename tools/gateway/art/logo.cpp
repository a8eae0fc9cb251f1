/*
 * Draws a white mark on a coloured gradient in the shape of a screen and returns it as PNG. The
 * origin is moved to the middle of the picture first, and the other coordinates count from there.
 * The clip is set before anything is painted and stays on, so it cuts the gradient, the waves and
 * the mark to the same outline. Each layer covers the one before, so the mark has to come last.
 */
#include "gateway/art/logo.h"

#include "gateway/art/picture.h"

#include <algorithm>
#include <cmath>

namespace vosa::gateway {
namespace {

// In pixels. Half of it is 90, so the badge leaves 4 pixels free at the left and right, and 20 at
// the top and bottom.
constexpr int kSize = 180;
constexpr double kHalfWidth = 86;
constexpr double kHalfHeight = 70;

// Converts hue, saturation and brightness to RGB, with the hue in sixths of the circle. Hue 120 at
// brightness 1 gives sectors 1, 5 and 3 for red, green and blue, which makes 0.2, 1 and 0.2. fmod
// wraps the sectors, so a hue above 360 is fine.
void addStop(cairo_pattern_t* gradient, double offset, double hue, double brightness) {
    constexpr double kSaturation = 0.8;
    const auto channel = [&](double phase) {
        const double sector = std::fmod(phase + hue / 60, 6);
        return brightness * (1 - kSaturation * std::clamp(std::min(sector, 4 - sector), 0.0, 1.0));
    };
    cairo_pattern_add_color_stop_rgb(gradient, offset, channel(5), channel(3), channel(1));
}

// Four curves from the middle of the left side round to the same point, which closes the outline.
// With kBulge at 1 the control points would sit in the corners; a smaller value makes the shape
// rounder.
void addScreen(cairo_t* cairo) {
    constexpr double w = kHalfWidth;
    constexpr double h = kHalfHeight;
    constexpr double kBulge = 0.9;
    cairo_move_to(cairo, -w, 0);
    cairo_curve_to(cairo, -w, -h * kBulge, -w * kBulge, -h, 0, -h);
    cairo_curve_to(cairo, w * kBulge, -h, w, -h * kBulge, w, 0);
    cairo_curve_to(cairo, w, h * kBulge, w * kBulge, h, 0, h);
    cairo_curve_to(cairo, -w * kBulge, h, -w, h * kBulge, -w, 0);
}

} // namespace

std::string drawLogo(const Logo& logo) {
    Picture picture(kSize);
    cairo_t* cairo = picture.cairo();
    cairo_translate(cairo, kSize / 2.0, kSize / 2.0);
    addScreen(cairo);
    cairo_clip(cairo);

    const CPtr<cairo_pattern_t, cairo_pattern_destroy> gradient(
        cairo_pattern_create_linear(-kHalfWidth, -kHalfHeight, kHalfWidth, kHalfHeight));
    // Greens look lighter than the other hues, too light for white letters.
    const double dimming = 1 - 0.25 * std::max(0.0, 1 - std::abs(logo.hue - 130) / 110.0);
    // The dimming is strongest at hue 130, with 0.75, and fades to none at 20 and 240. Hue 185
    // lies halfway, with 0.875, so this stop has a brightness of 0.92 * 0.875 = 0.805.
    addStop(gradient.get(), 0, logo.hue, 0.92 * dimming);
    addStop(gradient.get(), 1, logo.hue + 24, 0.6 * dimming);
    cairo_set_source(cairo, gradient.get());
    cairo_paint(cairo);

    // Waves from one corner.
    picture.setColor(0xffffff, 0.09);
    // The centre is the top right corner, as y grows downwards. Each circle is filled by itself,
    // so the thin white adds up where they overlap and the area nearest the corner is the
    // lightest.
    for (const double radius : {50, 90, 130}) {
        cairo_arc(cairo, kHalfWidth, -kHalfHeight, radius, 0, 2 * M_PI);
        cairo_fill(cairo);
    }

    picture.setColor(0xffffff);
    // Three letters need a smaller size than two to fit the badge. addText only adds the outlines
    // to the path, and the fill below paints them.
    picture.addText(logo.mark, logo.mark.size() > 2 ? 60 : 80);
    cairo_fill(cairo);
    return picture.png();
}

} // namespace vosa::gateway
