#include "content/effects/motion_blur.h"

#include "host/log.h"

namespace vosa::content {
namespace {

constinit const scene::ShaderSource kSmear = fullViewport(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform vec2 u_direction_vec;
    varying vec2 v_tex_coordinate;
    vec4 pair(float reach) {
        return texture2D(u_texture, v_tex_coordinate + reach * u_direction_vec) +
               texture2D(u_texture, v_tex_coordinate - reach * u_direction_vec);
    }
    void main() {
        gl_FragColor =
            (texture2D(u_texture, v_tex_coordinate) + pair(0.2) + pair(0.4) + pair(0.8) + pair(1.0)) * 0.11111111;
    })",
                                                          {"u_texture", "u_direction_vec"});

} // namespace

Result<MotionBlur> MotionBlur::create(PixelSize picture, scene::Channels channels, int maxOffset) {
    auto targets = PingPong::create(picture, channels, maxOffset);
    if (!targets)
        return failure("Error while creating framebuffer");
    host::log("texture1: {}", targets->first.texture->name());
    host::log("texture2: {}", targets->second.texture->name());
    return MotionBlur(std::move(*targets));
}

void MotionBlur::copyContent(const scene::Texture& picture) {
    targets_.copyContent(picture);
    contentTexture_ = targets_.first.texture;
}

void MotionBlur::applyBlur(Point direction, int count) {
    const scene::Program& program = useProgram(kSmear);
    glUniform2f(program.location("u_direction_vec"), static_cast<float>(direction.x / getWidth()),
                static_cast<float>(direction.y / getHeight()));

    const scene::RenderTarget* from = &targets_.first;
    const scene::RenderTarget* to = &targets_.second;
    for (int pass = 0; pass < count; ++pass, std::swap(from, to)) {
        const DrawingInto target(*to);
        drawPass(program, *from->texture);
        contentTexture_ = to->texture;
    }
}

} // namespace vosa::content
