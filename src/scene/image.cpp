#include "scene/image.h"

#include "scene/gl/glib.h"
#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"

#include <typeinfo>

namespace vosa::scene {

namespace {

void check(std::string_view label) {
    if (!label.empty())
        checkGlError(label);
}

} // namespace

Image::Image(const ImageSource& source, const ImageChecks& checks) {
    load(source, checks);
}

void Image::load(const ImageSource& source, const ImageChecks& checks) {
    check(checks.started);
    auto loaded = source.load(checks.complaints);
    identifier = std::move(loaded.identifier);
    texture_ = std::move(loaded.texture);
    failed_ = !texture_;
    if (!texture_)
        return;
    // Made clamped at the edges, with linear filtering.
    check(checks.setUp);
    resize(texture_->size().width, texture_->size().height);
    check(checks.sized);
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

bool Image::paintsOpaquely() const {
    // Subclasses draw their pictures in other ways.
    return typeid(*this) == typeid(Image) && !failed_ && texture_ && texture_->opaque() && absolutealpha() >= 1;
}

void ImageMirror::paintPicture(const Texture& texture) const {
    paintTexture(shaders::kMirror, texture, kWhite, {.flip = Flip::vertical});
}

} // namespace vosa::scene
