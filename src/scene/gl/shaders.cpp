/*
 * Holds the GLSL texts, each with the names that loadProgram must find in it. The textured
 * programs share one vertex shader through textured() and differ in how the fragment weighs its
 * texel. GlResources knows a source by its address, so these objects must stay where they are.
 */
#include "scene/gl/shaders.h"

namespace vosa::scene::shaders {
namespace {

// With u_flip at 1, a texture y of 0.25 becomes abs(1 - 0.25) = 0.75; with 0 it stays 0.25.
constexpr const char* kTexturedVertex = R"(
    attribute vec2 a_position;
    attribute vec2 a_tex_coordinate;
    uniform mat4 u_projection, u_view, u_model;
    uniform float u_flip;
    varying vec2 v_tex_coordinate;

    void main() {
        v_tex_coordinate = vec2(a_tex_coordinate.x, abs(u_flip - a_tex_coordinate.y));
        gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
    })";

// Without a second sampler the last name is empty, and loadProgram skips it. A fragment passed
// here has to use u_color and u_texture in its result, since a linker may drop an unused uniform
// and the load would then fail.
constexpr ShaderSource textured(const char* fragment, std::string_view secondSampler = {}) {
    return {kTexturedVertex,
            fragment,
            {"a_position", "a_tex_coordinate"},
            {"u_projection", "u_view", "u_model", "u_color", "u_flip", "u_texture", secondSampler}};
}

} // namespace

// Multiplies the colour by its alpha, as setBlending expects: red at alpha 0.5 comes out as (0.5,
// 0, 0, 0.5).
constinit const ShaderSource kSolid{
    .vertex = R"(
    attribute vec2 a_position;
    uniform mat4 u_projection, u_view, u_model;

    void main() {
        gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
    })",
    .fragment = R"(
    precision mediump float;
    uniform vec4 u_color;

    void main() {
        gl_FragColor = vec4(u_color.rgb, 1.0) * u_color.a;
    })",
    .attributes = {"a_position"},
    .uniforms = {"u_projection", "u_view", "u_model", "u_color"},
};

// The tint scales red, green and blue, while u_color.a scales all four channels. A black tint
// therefore keeps the texel's alpha and leaves a silhouette, which is how FboRef's `blackness`
// works at 0.
constinit const ShaderSource kTextured = textured(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform vec4 u_color;
    varying vec2 v_tex_coordinate;

    void main() {
        gl_FragColor = texture2D(u_texture, v_tex_coordinate) * (vec4(u_color.rgb, 1.0) * u_color.a);
    })");

// Both textures are read at the same coordinate, so u_flip turns the mask along with the picture.
// Only the alpha of u_color counts here; its red, green and blue have no effect.
constinit const ShaderSource kMasked = textured(R"(
    precision mediump float;
    uniform sampler2D u_texture, u_mask_texture;
    uniform vec4 u_color;
    varying vec2 v_tex_coordinate;

    void main() {
        float mask = texture2D(u_mask_texture, v_tex_coordinate).a;
        gl_FragColor = texture2D(u_texture, v_tex_coordinate) * (u_color.a * mask);
    })",
                                                "u_mask_texture");

// Differs from kMasked in taking the mask from the red channel, so the mask's own alpha is not
// consulted.
constinit const ShaderSource kMaskedByRed = textured(R"(
    precision mediump float;
    uniform sampler2D u_texture, u_mask_texture;
    uniform vec4 u_color;
    varying vec2 v_tex_coordinate;

    void main() {
        float mask = texture2D(u_mask_texture, v_tex_coordinate).r;
        gl_FragColor = texture2D(u_texture, v_tex_coordinate) * (u_color.a * mask);
    })",
                                                     "u_mask_texture");

// Fades along the texture's y, after any flip: 0.5 and below give 0, 0.75 gives 0.5 and 1 gives
// full strength.
constinit const ShaderSource kMirror = textured(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform vec4 u_color;
    varying vec2 v_tex_coordinate;

    void main() {
        float strength = max(2.0 * v_tex_coordinate.y - 1.0, 0.0);
        gl_FragColor = texture2D(u_texture, v_tex_coordinate) * (u_color.a * strength);
    })");

// These two square an alpha. The screens' fades and edges were tuned with that, so it stays.
constinit const ShaderSource kDisc = textured(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform vec4 u_color;
    varying vec2 v_tex_coordinate;

    void main() {
        vec4 texel = texture2D(u_texture, v_tex_coordinate);
        gl_FragColor = texel * vec4(u_color.rgb, texel.a) * u_color.a;
    })");

// u_color.a enters twice in the alpha channel: at 0.5 with full coverage the colour is scaled by
// 0.5, but the alpha comes out as 0.25.
constinit const ShaderSource kCoverage = textured(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform vec4 u_color;
    varying vec2 v_tex_coordinate;

    void main() {
        gl_FragColor = u_color * (texture2D(u_texture, v_tex_coordinate).r * u_color.a);
    })");

} // namespace vosa::scene::shaders
