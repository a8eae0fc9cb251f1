#pragma once

#include "scene/image.h"

namespace vosa::content {

// A picture that shows only as much as its mask's alpha lets through. The mask is stretched over it. If either cannot
// be loaded, it is a grey rectangle of the screen's size.
class MaskedImage final : public scene::Image {
public:
    MaskedImage(const scene::ImageSource& source, const scene::ImageSource& mask);

    // With another node's texture, which it keeps alive.
    MaskedImage(const scene::ImageSource& source, std::shared_ptr<scene::Texture> mask);

    void unload() override;

private:
    void useMask(std::shared_ptr<scene::Texture> mask);
    void paintPicture(const scene::Texture& texture) const override;

    std::shared_ptr<scene::Texture> mask_;
};

} // namespace vosa::content
