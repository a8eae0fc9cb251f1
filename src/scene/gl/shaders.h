#pragma once

#include "scene/gl/program.h"

// The programs of the drawing primitives. `u_color` is a tint with the node's alpha, and the output is premultiplied.
namespace vosa::scene::shaders {

extern const ShaderSource kSolid;
extern const ShaderSource kTextured;
extern const ShaderSource kMasked;      // times the alpha of `u_mask_texture`
extern const ShaderSource kMaskedByRed; // times its red channel
extern const ShaderSource kMirror;      // upside down, and fading to nothing halfway
extern const ShaderSource kDisc;
extern const ShaderSource kCoverage; // the red channel says how much of the tint shows

} // namespace vosa::scene::shaders
