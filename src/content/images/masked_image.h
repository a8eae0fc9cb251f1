#pragma once

#include "scene/image.h"

namespace vosa::content {

// A picture that shows only as much as its mask's alpha lets through. The mask is stretched over it.
class MaskedImage final : public scene::Image {
public:
    MaskedImage(const scene::ImageSource& source, const scene::ImageSource& mask);

    // With another node's texture, which it keeps alive and never empties.
    MaskedImage(const scene::ImageSource& source, std::shared_ptr<scene::Texture> mask);

    // Null if the mask could not be had, and once the node is unloaded.
    const std::shared_ptr<scene::Texture>& mask() const { return mask_; }

    void unload() override;

private:
    void paintPicture(const scene::Texture& texture) const override;

    std::shared_ptr<scene::Texture> mask_;
};

// The masked image, or, where its picture or its mask cannot be had, a grey rectangle of the screen's size in its
// place, which is what its maker gets and shows.
std::shared_ptr<scene::Node> makeMaskedImage(const scene::ImageSource& source, const scene::ImageSource& mask);
std::shared_ptr<scene::Node> makeMaskedImage(const scene::ImageSource& source, std::shared_ptr<scene::Texture> mask);

} // namespace vosa::content
