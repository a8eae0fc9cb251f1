#pragma once

#include "scene/focusable.h"
#include "scene/image.h"

namespace vosa::widgets {

// A picture that can be tapped: assign `click`. It is as many layout units large as the picture has pixels. One that
// cannot be loaded is a grey rectangle of the screen's size, and takes no taps.
class Button : public scene::Focusable {
public:
    explicit Button(const scene::ImageSource& source);

    // Shares an image node's texture, at the size that the node has before scaling.
    explicit Button(const scene::Image& picture);

    // Shares a texture at a size, as a view of the node named.
    Button(const std::string& source, std::shared_ptr<scene::Texture> texture, Size size);

    // Shows another picture at the same size.
    void setPicture(const scene::Image& picture) { setPicture(picture.texture()); }
    void setPicture(std::shared_ptr<scene::Texture> texture) { texture_ = std::move(texture); }
    const std::shared_ptr<scene::Texture>& texture() const { return texture_; }

    void unload() override;

    scene::Property blackness{*this, 1}; // 0 is a black silhouette

protected:
    void paint() override;
    bool paints() const override { return true; }

private:
    std::shared_ptr<scene::Texture> texture_;
    bool failed_ = false;
};

} // namespace vosa::widgets
