#pragma once

#include "scene/image.h"

namespace vosa::scene {

// Shows an image node's picture once more, at the size that the node had. It shares the texture, and keeps it alive.
class ImageRef : public Quad {
public:
    explicit ImageRef(const Image& source);

    std::string shownText() const override { return caption_; }

    Property blackness{*this, 1}; // 0 is a black silhouette

protected:
    void paint() override;

    Flip flip_ = Flip::none;

private:
    std::shared_ptr<Texture> texture_;
    std::string caption_;
};

// The same, upside down.
class ImageCopy : public ImageRef {
public:
    explicit ImageCopy(const Image& source);
};

} // namespace vosa::scene
