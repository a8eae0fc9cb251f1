#include "content/images/masked_image.h"

#include "scene/gl/program.h"
#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"

namespace vosa::content {
namespace {

constexpr int kMaskUnit = 1;

} // namespace

MaskedImage::MaskedImage(const scene::ImageSource& source, const scene::ImageSource& mask) : Image(source) {
    if (texture())
        useMask(mask.load({}).texture);
}

MaskedImage::MaskedImage(const scene::ImageSource& source, std::shared_ptr<scene::Texture> mask) : Image(source) {
    if (!mask)
        host::logError("ERROR: the mask of {} has no texture", identifier);
    useMask(std::move(mask));
}

void MaskedImage::useMask(std::shared_ptr<scene::Texture> mask) {
    mask_ = std::move(mask);
    if (!mask_)
        resize(scene::screenWidth(), scene::screenHeight());
}

void MaskedImage::unload() {
    mask_ = nullptr;
    Image::unload();
}

void MaskedImage::paintPicture(const scene::Texture& texture) const {
    if (!mask_)
        return paintColor(scene::kMissingGrey);
    useProgram(scene::shaders::kMasked).setSampler("u_mask_texture", kMaskUnit);
    mask_->bind(kMaskUnit);
    paintTexture(scene::shaders::kMasked, texture, kWhite);
}

} // namespace vosa::content
