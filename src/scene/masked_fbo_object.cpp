/*
 * Draws a layer's texture through a second texture that masks it. Both constructors start the base
 * class unready, settle the mask with useMask, and only then create the render target. While the
 * mask pointer is null, renderFboTexture paints plain grey and selects no masking shader.
 */
#include "scene/masked_fbo_object.h"

#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"

namespace vosa::scene {
namespace {

constexpr ImageSource::Complaints kComplaints{.notLoaded = "ERROR: fbo mask could not be loaded: ",
                                              .tooLarge = "ERROR: fbo bitmap larger than allowed: ",
                                              .missing = "nil",
                                              .found = "masked fbo 2",
                                              .uploaded = "masked fbo 3"};
constexpr int kMaskUnit = 1;

} // namespace

MaskedFboObject::MaskedFboObject(const std::string& identifier, Size size, std::shared_ptr<Texture> mask)
    : FboObject(identifier, size, Unready{}) {
    checkGlError("masked fbo_object 1");
    checkGlError(kComplaints.found);
    if (!mask)
        host::logError("{}{}", kComplaints.notLoaded, kComplaints.missing);
    useMask(std::move(mask));
    createTarget(Announce::no, "masked fbo_object 2");
}

MaskedFboObject::MaskedFboObject(const std::string& identifier, Size size, const ImageSource& mask)
    : FboObject(identifier, size, Unready{}) {
    checkGlError("masked fbo_object 1");
    useMask(mask.load(kComplaints).texture);
    createTarget(Announce::no, "masked fbo_object 2");
}

void MaskedFboObject::useMask(std::shared_ptr<Texture> mask) {
    mask_ = std::move(mask);
    // Without a mask the size given to the constructor gives way to the screen's, so this has to
    // run before createTarget.
    if (!mask_)
        resize(screenWidth(), screenHeight());
}

void MaskedFboObject::renderFboTexture(const Texture& texture) {
    if (!mask_) {
        paintColor(kMissingGrey);
        return;
    }
    checkGlError("fbo_object predraw");
    const ShaderSource& shader = maskChannel == Channel::red ? shaders::kMaskedByRed : shaders::kMasked;
    // A sampler uniform belongs to its program, so it is set on the same shader that paintTexture
    // gets below, and its number must match the unit that the mask is bound to.
    useProgram(shader).setSampler("u_mask_texture", kMaskUnit);
    checkGlError("fbo_object program select");
    mask_->bind(kMaskUnit);
    paintTexture(shader, texture, kWhite, {.flip = Flip::vertical});
    checkGlError("fbo_object bind texture");
}

} // namespace vosa::scene
