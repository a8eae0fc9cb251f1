#include "scene/fbo_ref.h"

#include "scene/gl/shaders.h"

namespace vosa::scene {

FboRef::FboRef(FboObject& source) : Focusable(fmt::format("image_reference({})", source.identifier), {}) {
    checkGlError("image_ref 1");
    texture_ = source.texture();
    checkGlError("image_ref 2");
    source.objkilled = guarded([this] {
        objkilled();
        removeSelf();
    });
    // The layer made its texture clamped at the edges, with linear filtering.
    checkGlError("image_ref 3");
    resize(source.size.width, source.size.height);
    checkGlError("image_ref 4");
}

void FboRef::paint() {
    if (const auto texture = texture_.lock())
        paintTexture(shaders::kTextured, *texture, {blackness, blackness, blackness}, {.flip = Flip::vertical});
}

} // namespace vosa::scene
