#pragma once

#include "scene/gl/program.h"

namespace vosa::content {

// The source of a program for `Quad::useProgram`. Its fragment stage gets `v_tex_coordinate`, whose origin is the
// node's top-left corner, and has `u_texture`, `u_alpha` and up to three uniforms of its own.
constexpr scene::ShaderSource pictureShader(const char* fragment, const std::array<std::string_view, 3>& own = {}) {
    constexpr const char* kVertex = R"(
        attribute vec2 a_position;
        attribute vec2 a_tex_coordinate;
        uniform mat4 u_projection, u_view, u_model;
        varying vec2 v_tex_coordinate;
        void main() {
            v_tex_coordinate = a_tex_coordinate;
            gl_Position = u_projection * u_view * u_model * vec4(a_position, 0.0, 1.0);
        })";
    return {kVertex,
            fragment,
            {"a_position", "a_tex_coordinate"},
            {"u_projection", "u_view", "u_model", "u_texture", "u_alpha", own[0], own[1], own[2]}};
}

} // namespace vosa::content
