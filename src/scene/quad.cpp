/*
 * Scales a node's size into a square and paints it with a flat colour or a texture. Each paint
 * works out its opacity, asks visiblePart what still shows, and only then sets up a program and
 * draws. updateModelMatrix has to have run first, since its matrix feeds both the shader and
 * corners(), on which the occlusion tests rest.
 */
#include "scene/quad.h"

#include "scene/gl/gl_resources.h"
#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"
#include "scene/scene.h"

namespace vosa::scene {

void Quad::updateModelMatrix() {
    Node::updateModelMatrix();
    // For example, a screen 1000 wide at a translateScale of 2 is 500 units across, so a width of
    // 250 scales the square by 0.5.
    const double unitsAcross = screenWidth() / camera().translateScale;
    quadModelMatrix_ = modelMatrix();
    scene::scale(quadModelMatrix_, size.width / unitsAcross, -size.height / unitsAcross, 1);
}

const Program& Quad::useProgram(const ShaderSource& source) const {
    const Program& program = GlResources::instance().program(source);
    program.use();
    program.set("u_projection", camera().projectionMatrix);
    program.set("u_view", viewMatrix());
    program.set("u_model", quadModelMatrix_);
    return program;
}

void Quad::paintColor(Color color) const {
    const double opacity = absolutealpha();
    const bool blends = host::isIos() ? blend : opacity != 1;
    // Without blending, a quad at zero opacity still overwrites its pixels, so only a blended one
    // may be skipped.
    if (blends && opacity <= 0)
        return;
    const auto part = visiblePart(corners());
    if (!part.any)
        return;

    setBlending(blends);
    const Program& program = useProgram(shaders::kSolid);
    program.set("u_color", color, opacity);
    drawPart(program, part);
}

void Quad::paintTexture(const ShaderSource& source, const Texture& texture, Color tint) const {
    paintTexture(source, texture, tint, TextureLook{});
}

void Quad::paintTexture(const ShaderSource& source, const Texture& texture, Color tint, const TextureLook& look) const {
    const double opacity = absolutealpha() * look.strength;
    if (blend && opacity <= 0)
        return;

    int step = 0;
    // Number 1 catches errors left by earlier draws, 4 those of the texture bind, 11 those of the
    // draw; a check added in between shifts the later numbers.
    const auto checked = [&] {
        if (!look.checkedAs.empty())
            checkGlError(look.checkedAs, ++step);
    };
    checked(); // what was drawn before
    const QuadCorners at = corners();
    const auto part = visiblePart(at);
    if (!part.any)
        return;
    const Program& program = GlResources::instance().program(source);
    program.use();
    checked();
    glActiveTexture(GL_TEXTURE0);
    checked();
    glBindTexture(GL_TEXTURE_2D, sampled(texture, at).name());
    checked();
    program.setSampler("u_texture", 0);
    checked();
    program.set("u_color", tint, opacity);
    checked();
    program.set("u_flip", look.flip == Flip::vertical ? 1.0 : 0.0);
    checked();
    program.set("u_projection", camera().projectionMatrix);
    checked();
    program.set("u_view", viewMatrix());
    checked();
    program.set("u_model", quadModelMatrix_);
    checked();
    if (drawnTexelForPixel(texture, at)) {
        const Texture::NearestSampling nearest;
        drawPart(program, part);
    } else {
        drawPart(program, part);
    }
    checked();
}

QuadCorners Quad::corners() const {
    return QuadCorners(camera().projectionMatrix * viewMatrix() * quadModelMatrix_);
}

const Texture& Quad::sampled(const Texture& texture, const QuadCorners& at) const {
    if (!texture.hasShrinkingCopy())
        return texture;
    // 800 by 400 texels on 200 by 200 pixels give 4, the larger ratio; a side of no length gives
    // infinity.
    return texture.sampledFor(Occlusion::texelsPerPixel(at, texture.size()));
}

bool Quad::drawnTexelForPixel(const Texture& texture, const QuadCorners& at) const {
    if (!Scene::instance().nearestTexels)
        return false;
    return Occlusion::texelForPixel(at, texture.size());
}

std::optional<PixelBox> Quad::opaqueCover() {
    const Occlusion& occlusion = Scene::instance().occlusion();
    // A hook that runs before the paint may change what it paints, and a package's node may be left out once the
    // package has drawn its share of the frame.
    if (!visible || preUpdate || postUpdate || preDraw || drawsForAPackage() || !paintsOpaquely())
        return std::nullopt;
    // Covers are gathered before this node's turn to draw, and one from stale matrices could hide
    // pixels that the quad then leaves unpainted.
    bringMatricesUpToDate();
    // Within a WindowPass only: viewport() throws when there is none.
    return Occlusion::coveredBy(corners(), drawBackside, occlusion.viewport());
}

Occlusion::Visible Quad::visiblePart(const QuadCorners& at) {
    return Scene::instance().occlusion().visiblePart(at);
}

void Quad::drawPart(const Program& program, const Occlusion::Visible& part) const {
    if (!part.within) {
        drawQuad(program);
        return;
    }
    // Has to outlive the draw. It leaves the corners alone, so the pixels that remain get the same
    // colours as in a whole draw.
    const ScopedScissor scissor(*part.within);
    drawQuad(program);
}

} // namespace vosa::scene
