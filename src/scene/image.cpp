#include "scene/image.h"

#include "scene/gl/glib.h"
#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"

namespace vosa::scene {

Image::Image(const ImageSource& source) {
    load(source);
}

void Image::load(const ImageSource& source) {
    checkGlError("image 1");
    auto loaded = source.load({});
    identifier = std::move(loaded.identifier);
    texture_ = std::move(loaded.texture);
    failed_ = !texture_;
    if (!texture_)
        return;
    // Made clamped at the edges, with linear filtering.
    checkGlError("image 4");
    resize(texture_->size().width, texture_->size().height);
    checkGlError("image 5");
}

void Image::unload() {
    texture_ = nullptr;
    onUnload();
}

void Image::paint() {
    if (failed_) {
        paintColor(kMissingGrey);
    } else if (texture_) {
        paintPicture(*texture_);
    } else {
        host::log("DRAW ERROR\t{}", identifier);
        removeSelf();
    }
}

void Image::paintPicture(const Texture& texture) const {
    // Such a picture hides what lies beneath it either way, and blending would read every pixel of that.
    if (texture.opaque() && absolutealpha() >= 1)
        setBlending(false);
    paintTexture(shaders::kTextured, texture, kWhite);
}

void ImageMirror::paintPicture(const Texture& texture) const {
    paintTexture(shaders::kMirror, texture, kWhite, {.flip = Flip::vertical});
}

} // namespace vosa::scene
