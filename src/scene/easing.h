#pragma once

namespace vosa::scene {

// A curve from an initial to a final value. It applies its formula to any position, without clamping.
struct Easing {
    double (*curve)(double position);

    double operator()(double initial, double final, double position) const {
        const double share = curve(position);
        // Screens compare for equality, and the sum below can miss the end by a bit.
        return share == 1 ? final : initial + (final - initial) * share;
    }
};

extern const Easing linear;
extern const Easing inQuad, outQuad, inOutQuad;
extern const Easing inCubic, outCubic, inOutCubic;
extern const Easing inQuart, outQuart, inOutQuart;
extern const Easing inSine, outSine, inOutSine;
extern const Easing inExpo, outExpo, inOutExpo; // these and the elastic ones end just short of the final value
extern const Easing inCirc, outCirc, inOutCirc;
extern const Easing inElastic, outElastic;

} // namespace vosa::scene
