#include "content/effects/gaussian_blur.h"

namespace vosa::content {
namespace {

// Nine binomial taps in five reads: the linear filter merges each pair of neighbours.
constinit const scene::ShaderSource kBlur = fullViewport(R"(
    #ifdef GL_FRAGMENT_PRECISION_HIGH
    precision highp float;
    #else
    precision mediump float;
    #endif
    uniform sampler2D u_texture;
    uniform vec2 u_texel;
    varying vec2 v_tex_coordinate;
    vec4 pair(float texels) {
        return texture2D(u_texture, v_tex_coordinate + texels * u_texel) +
               texture2D(u_texture, v_tex_coordinate - texels * u_texel);
    }
    void main() {
        gl_FragColor = texture2D(u_texture, v_tex_coordinate) * 0.22702703 + pair(1.38461538) * 0.31621622 +
                       pair(3.23076923) * 0.07027027;
    })",
                                                         {"u_texture", "u_texel"});

void blurAlong(float texelX, float texelY, const scene::RenderTarget& from, const scene::RenderTarget& to) {
    const DrawingInto target(to);
    const scene::Program& program = useProgram(kBlur);
    glUniform2f(program.location("u_texel"), texelX, texelY);
    drawPass(program, *from.texture);
}

} // namespace

Result<GaussianBlur> GaussianBlur::create(PixelSize picture, scene::Channels channels, int maxOffset) {
    auto targets = PingPong::create(picture, channels, maxOffset);
    if (!targets)
        return failure("Could not create framebuffer.");
    return GaussianBlur(std::move(*targets), channels);
}

void GaussianBlur::copyContent(const scene::Texture& picture) const {
    if (channels_ == scene::Channels::rgba)
        scene::setBlending(true);
    targets_.copyContent(picture);
}

void GaussianBlur::applyBlur(int count) const {
    for (int round = 0; round < count; ++round) {
        blurAlong(0, 1.0f / static_cast<float>(getHeight()), targets_.first, targets_.second);
        blurAlong(1.0f / static_cast<float>(getWidth()), 0, targets_.second, targets_.first);
    }
}

} // namespace vosa::content
