#pragma once

#include "scene/image.h"

namespace vosa::scene {

// Shows an image node's picture once more, at the size that the node had. It shares the texture, and keeps it alive.
class ImageRef : public Quad {
public:
    explicit ImageRef(const Image& source);

    std::string shownText() const override { return caption_; }

    Property blackness{*this, 1}; // 0 is a black silhouette

    // What it draws, which its owner may change for another image's, at the size that it has.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

protected:
    // The labels of the GL checks after each step of making one; an empty one is not checked.
    struct Checks {
        std::string_view made, program, texture, parameters, size;
        std::string_view drawing; // numbered by step
    };

    ImageRef(const Image& source, const Checks& checks);

    void paint() override;
    bool paints() const override { return true; }

    Flip flip_ = Flip::none;

private:
    std::shared_ptr<Texture> texture_;
    std::string caption_;
    std::string_view drawChecks_;
};

// The same, upside down.
class ImageCopy : public ImageRef {
public:
    explicit ImageCopy(const Image& source);
};

} // namespace vosa::scene
