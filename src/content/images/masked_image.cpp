#include "content/images/masked_image.h"

#include "scene/gl/program.h"
#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"
#include "scene/rectangle.h"

namespace vosa::content {
namespace {

constexpr int kMaskUnit = 1;

// The picture's own texture goes with the node that is given up.
std::shared_ptr<scene::Node> shownOrStandIn(std::shared_ptr<MaskedImage> image) {
    if (!image->failed() && image->mask())
        return image;
    return scene::make<scene::Rectangle>(scene::screenSize(), scene::kMissingGrey);
}

} // namespace

MaskedImage::MaskedImage(const scene::ImageSource& source, const scene::ImageSource& mask) : Image(source) {
    if (texture())
        mask_ = mask.load({}).texture;
}

MaskedImage::MaskedImage(const scene::ImageSource& source, std::shared_ptr<scene::Texture> mask)
    : Image(source), mask_(std::move(mask)) {
    if (texture() && !mask_)
        host::logError("ERROR: the mask of {} has no texture", identifier);
}

void MaskedImage::unload() {
    mask_ = nullptr;
    Image::unload();
}

void MaskedImage::paintPicture(const scene::Texture& texture) const {
    if (!mask_)
        return;
    useProgram(scene::shaders::kMasked).setSampler("u_mask_texture", kMaskUnit);
    mask_->bind(kMaskUnit);
    paintTexture(scene::shaders::kMasked, texture, kWhite);
}

std::shared_ptr<scene::Node> makeMaskedImage(const scene::ImageSource& source, const scene::ImageSource& mask) {
    return shownOrStandIn(scene::make<MaskedImage>(source, mask));
}

std::shared_ptr<scene::Node> makeMaskedImage(const scene::ImageSource& source, std::shared_ptr<scene::Texture> mask) {
    return shownOrStandIn(scene::make<MaskedImage>(source, std::move(mask)));
}

} // namespace vosa::content
