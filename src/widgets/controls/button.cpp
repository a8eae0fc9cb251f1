#include "widgets/controls/button.h"

#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"

namespace vosa::widgets {

Button::Button(const scene::ImageSource& source) {
    auto loaded = source.load({.notLoaded = "ERROR: button image could not be loaded: ", .tooLarge = {}});
    identifier = std::move(loaded.identifier);
    texture_ = std::move(loaded.texture);
    failed_ = !texture_;
    if (failed_)
        relativePress = nullptr;
    else
        resize(texture_->size().width, texture_->size().height);
}

Button::Button(const scene::Image& picture) : Button(picture.identifier, picture.texture(), picture.size) {}

Button::Button(const std::string& source, std::shared_ptr<scene::Texture> texture, Size size)
    : Focusable(fmt::format("image_reference({})", source), size), texture_(std::move(texture)), failed_(!texture_) {}

void Button::unload() {
    texture_ = nullptr;
    Focusable::unload();
}

void Button::paint() {
    if (texture_)
        paintTexture(scene::shaders::kTextured, *texture_, {blackness, blackness, blackness});
    else if (failed_)
        paintColor(scene::kMissingGrey);
}

} // namespace vosa::widgets
