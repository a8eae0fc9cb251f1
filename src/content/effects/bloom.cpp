#include "content/effects/bloom.h"

namespace vosa::content {
namespace {

constexpr int kLightUnit = 1;

// At a threshold of 1 there is no light at all.
constinit const scene::ShaderSource kBrightPass = fullViewport(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform float u_threshold;
    varying vec2 v_tex_coordinate;
    void main() {
        vec4 color = texture2D(u_texture, v_tex_coordinate);
        float luminance = dot(color.rgb, vec3(0.2126, 0.7152, 0.0722));
        gl_FragColor = color * (clamp(luminance - u_threshold, 0.0, 1.0) / max(1.0 - u_threshold, 0.001));
    })",
                                                               {"u_texture", "u_threshold"});

constinit const scene::ShaderSource kComposite = fullViewport(R"(
    precision mediump float;
    uniform sampler2D u_original_texture, u_blur_texture;
    varying vec2 v_tex_coordinate;
    void main() {
        gl_FragColor = texture2D(u_original_texture, v_tex_coordinate) + texture2D(u_blur_texture, v_tex_coordinate);
    })",
                                                              {"u_original_texture", "u_blur_texture"});

} // namespace

Result<> Bloom::checkSide(int parameter, double length) {
    if (length < 1)
        return failure("Parameter #{} should not be negative", parameter);
    return {};
}

Result<> Bloom::checkThreshold(double threshold) {
    if (!(threshold >= 0 && threshold <= 1))
        return failure("Parameter #3 should have value between 0 and 1");
    return {};
}

Result<Bloom> Bloom::create(PixelSize size, double threshold) {
    if (auto checked = checkSide(1, size.width).and_then([&] { return checkSide(2, size.height); }).and_then([&] {
            return checkThreshold(threshold);
        });
        !checked)
        return failure(checked);

    Result<scene::RenderTarget> bright = failure("No texture can have that size");
    if (fitsATexture(size))
        bright = scene::createFramebufferAndTexture(size, scene::Channels::rgb, "bloom");
    if (!bright)
        return failure("Error while creating framebuffer");
    auto blur = GaussianBlur::create(size, scene::Channels::rgb);
    if (!blur)
        return failure(blur);
    return Bloom(std::move(*bright), std::move(*blur), threshold);
}

// While blending is on, the last picture's light shows through.
Result<> Bloom::setThreshold(double threshold) {
    auto checked = checkThreshold(threshold);
    if (checked)
        threshold_ = threshold;
    return checked;
}

void Bloom::applyBloom(const scene::Texture& picture, int blurIterations) const {
    {
        const DrawingInto target(bright_, 0, DrawingInto::Start::asItIs);
        const scene::Program& program = useProgram(kBrightPass);
        program.set("u_threshold", threshold_);
        drawPass(program, picture);
    }
    gaussianBlur_.copyContent(*bright_.texture);
    gaussianBlur_.applyBlur(blurIterations);
}

void Bloom::drawGL(const scene::Texture& picture) const {
    const scene::Program& program = useProgram(kComposite);
    program.setSampler("u_blur_texture", kLightUnit);
    texture()->bind(kLightUnit);
    drawPass(program, picture);
}

} // namespace vosa::content
