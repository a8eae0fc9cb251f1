#include "scene/fbo_ref.h"

#include "scene/gl/shaders.h"

namespace vosa::scene {

FboRef::FboRef(FboObject& source)
    : Focusable(fmt::format("image_reference({})", source.identifier), source.size), texture_(source.texture()) {
    source.objkilled = guarded([this] {
        objkilled();
        removeSelf();
    });
}

void FboRef::paint() {
    if (const auto texture = texture_.lock())
        paintTexture(shaders::kTextured, *texture, {blackness, blackness, blackness}, Flip::vertical);
}

} // namespace vosa::scene
