#pragma once

#include "scene/gl/program.h"
#include "scene/gl/texture.h"

namespace vosa::content {

// The source of a program that fills the viewport. Its fragment stage gets `v_tex_coordinate`.
constexpr scene::ShaderSource fullViewport(const char* fragment, const std::array<std::string_view, 20>& uniforms) {
    constexpr const char* kVertex = R"(
        attribute vec2 a_position;
        attribute vec2 a_tex_coordinate;
        varying vec2 v_tex_coordinate;
        void main() {
            v_tex_coordinate = a_tex_coordinate;
            gl_Position = vec4(a_position, 0.0, 1.0);
        })";
    return {kVertex, fragment, {"a_position", "a_tex_coordinate"}, uniforms};
}

// Makes it current.
const scene::Program& useProgram(const scene::ShaderSource& source);

// Fills the viewport with such a program. The culling that nodes draw under would discard the quad.
void drawPass(const scene::Program& program, const scene::Texture& source);

// Fills the viewport with the texture as it is.
void drawCopy(const scene::Texture& source);

// Sends the drawing to a target until the end of the scope, and then back to where it went before.
class [[nodiscard]] DrawingInto {
public:
    enum class Start { cleared, asItIs };

    // Only what is inside the margin is drawn on.
    explicit DrawingInto(const scene::RenderTarget& target, int margin = 0, Start start = Start::cleared);

private:
    scene::ScopedFramebuffer framebuffer_;
    scene::ScopedViewport viewport_;
};

// Whether the GPU can have a texture of the picture's size with the margin on every side.
bool fitsATexture(PixelSize picture, int margin = 0);

// Two targets of a picture's size and a margin, which a blur's passes go back and forth between.
struct PingPong {
    static Result<PingPong> create(PixelSize picture, scene::Channels channels, int margin);

    // Puts a picture into the middle of the first.
    void copyContent(const scene::Texture& picture) const;

    PixelSize size() const { return first.texture->size(); }

    scene::RenderTarget first;
    scene::RenderTarget second;
    int margin = 0;
};

} // namespace vosa::content
