#pragma once

#include "scene/image_source.h"
#include "scene/quad.h"

namespace vosa::scene {

// The labels of an image's GL checks as it is made: before the picture is looked for, once it is found and once its
// texture is made (in `complaints`), once that is set up, and once the node has the picture's size. An empty one checks
// nothing.
struct ImageChecks {
    std::string_view started = "image 1";
    ImageSource::Complaints complaints;
    std::string_view setUp = "image 4";
    std::string_view sized = "image 5";
};

// A picture, as many layout units large as it has pixels. One that cannot be loaded, or has a side of over 2048, is a
// grey rectangle of the screen's size.
class Image : public Quad {
public:
    explicit Image(const ImageSource& source, const ImageChecks& checks = {});

    // Null if the picture did not load, and once it is unloaded.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Whether its picture could not be shown, so that it draws grey in its place.
    bool failed() const { return failed_; }

    // Shows another node's picture from now on, at the size that this one has.
    void showTextureOf(const Image& other) { texture_ = other.texture_ ? other.texture_ : texture_; }

    void unload() override;
    std::string shownText() const override { return caption; }

    std::string caption; // what the picture says, when it is a rendered text

protected:
    // For a subclass that has its picture only later, or never.
    Image() = default;
    void load(const ImageSource& source, const ImageChecks& checks = {});

    void paint() override;
    bool paints() const override { return true; }
    virtual void paintPicture(const Texture& texture) const;
    bool paintsOpaquely() const override;

private:
    std::shared_ptr<Texture> texture_;
    bool failed_ = false;
};

// A picture's reflection: upside down, and fading to nothing halfway.
class ImageMirror : public Image {
public:
    using Image::Image;

protected:
    void paintPicture(const Texture& texture) const override;
};

} // namespace vosa::scene
