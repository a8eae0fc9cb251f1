#include "scene/image_ref.h"

#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"

namespace vosa::scene {

ImageRef::ImageRef(const Image& source)
    : Quad(fmt::format("image_reference({})", source.identifier), source.size), texture_(source.texture()),
      caption_(source.caption) {}

void ImageRef::paint() {
    checkGlError("image_ref 1/1");
    if (texture_)
        paintTexture(shaders::kTextured, *texture_, {blackness, blackness, blackness}, flip_);
    else
        paintColor(kMissingGrey);
    checkGlError("image_ref 1/11");
}

ImageCopy::ImageCopy(const Image& source) : ImageRef(source) {
    identifier =
        fmt::format("image_reference({} [{}])", source.identifier, source.texture() ? source.texture()->name() : 0);
    flip_ = Flip::vertical;
}

} // namespace vosa::scene
