#include "content/effects/passes.h"

#include "scene/gl/gl_resources.h"

namespace vosa::content {
namespace {

constinit const scene::ShaderSource kCopy = fullViewport(R"(
    precision mediump float;
    uniform sampler2D u_texture;
    varying vec2 v_tex_coordinate;
    void main() {
        gl_FragColor = texture2D(u_texture, v_tex_coordinate);
    })",
                                                         {"u_texture"});

} // namespace

const scene::Program& useProgram(const scene::ShaderSource& source) {
    const scene::Program& program = scene::GlResources::instance().program(source);
    program.use();
    return program;
}

void drawPass(const scene::Program& program, const scene::Texture& source) {
    const bool culled = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    source.bind();
    scene::drawQuad(program);
    if (culled)
        glEnable(GL_CULL_FACE);
}

void drawCopy(const scene::Texture& source) {
    drawPass(useProgram(kCopy), source);
}

DrawingInto::DrawingInto(const scene::RenderTarget& target, int margin, Start start)
    : framebuffer_(target.framebuffer.name()),
      viewport_(margin, margin, target.texture->size().width - 2 * margin, target.texture->size().height - 2 * margin) {
    if (start == Start::cleared) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

bool fitsATexture(PixelSize picture, int margin) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return std::min(picture.width, picture.height) >= 1 && margin >= 0 &&
           std::max(picture.width, picture.height) + 2.0 * margin <= largest;
}

Result<PingPong> PingPong::create(PixelSize picture, scene::Channels channels, int margin) {
    if (!fitsATexture(picture, margin))
        return failure("No texture can have that size");

    const PixelSize size{picture.width + 2 * margin, picture.height + 2 * margin};
    auto first = scene::createFramebufferAndTexture(size, channels, "blur 1");
    auto second = scene::createFramebufferAndTexture(size, channels, "blur 2");
    if (!first || !second)
        return failure(first ? second : first);
    return PingPong{std::move(*first), std::move(*second), margin};
}

void PingPong::copyContent(const scene::Texture& picture) const {
    const DrawingInto inside(first, margin);
    drawCopy(picture);
}

} // namespace vosa::content
