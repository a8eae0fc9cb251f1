#include "content/images/image_cropped.h"

#include "content/images/picture_shader.h"
#include "scene/gl/texture.h"
#include "scene/rectangle.h"

namespace vosa::content {
namespace {

constinit const scene::ShaderSource kCropped = pictureShader(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    uniform float u_alpha, u_cropwidth, u_cropheight, u_cropoffsety;
    varying vec2 v_tex_coordinate;
    void main() {
        vec2 fromCentre = abs(v_tex_coordinate - vec2(0.5, 0.5 + u_cropoffsety));
        vec2 inside = step(2.0 * fromCentre, vec2(u_cropwidth, u_cropheight));
        gl_FragColor = texture2D(u_texture, v_tex_coordinate) * (u_alpha * inside.x * inside.y);
    })",
                                                             {"u_cropwidth", "u_cropheight", "u_cropoffsety"});

} // namespace

ImageCropped::ImageCropped(const scene::ImageSource& source, Size window, double offsety)
    : Quad(fmt::format("image_cropped({})", source.text()), window) {
    scene::checkGlError("image_cropped 1");
    auto loaded = source.load({.tooLarge = {}});
    scene::checkGlError("image_cropped 2");
    texture_ = std::move(loaded.texture);
    failed_ = !texture_;
    if (failed_)
        return;
    scene::checkGlError("image_cropped 3");
    resize(texture_->size().width, texture_->size().height);
    cropwidth = window.width / size.width;
    cropheight = window.height / size.height;
    cropoffsety = offsety / size.height;
    useProgram(kCropped);
    scene::checkGlError("image_cropped 4");
    texture_->bind();
    scene::checkGlError("image_cropped 5");
}

void ImageCropped::unload() {
    texture_ = nullptr;
    Quad::unload();
}

void ImageCropped::paint() {
    if (!texture_)
        return;
    const scene::Program& program = useProgram(kCropped);
    texture_->bind();
    program.set("u_alpha", absolutealpha());
    program.set("u_cropwidth", cropwidth);
    program.set("u_cropheight", cropheight);
    program.set("u_cropoffsety", cropoffsety);
    scene::drawQuad(program);
}

std::shared_ptr<scene::Node> makeImageCropped(const scene::ImageSource& source, Size window, double offsety) {
    auto cropped = scene::make<ImageCropped>(source, window, offsety);
    if (!cropped->failed())
        return cropped;
    return scene::make<scene::Rectangle>(window, scene::kMissingGrey);
}

} // namespace vosa::content
