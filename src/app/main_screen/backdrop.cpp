#include "app/main_screen/backdrop.h"

namespace vosa::app {

Backdrop::Backdrop(std::string identifier, const Ref<data::Pictures>& pictures) : Node(std::move(identifier)) {
    add<scene::Image>("content/full_pic_shadows.png");
    showPictureOf(pictures);
    if (!img_)
        setPicture(make<scene::Image>("main_bg.jpg"));
    preDraw = [this] { img_->blend = absolutealpha() != 1; };
}

void Backdrop::showPictureOf(const Ref<data::Pictures>& pictures) {
    if (!pictures || !pictures->full || !pictures->full->file)
        return;
    const data::Placement& full = *pictures->full;
    const host::Path document = host::documents(*full.file);
    const auto bitmap = host::Bitmap::newFromPath(document.exists() ? document : host::resources(*full.file));
    const auto picture = bitmap ? make<scene::Image>(*bitmap) : nullptr;
    if (!picture || !picture->texture())
        return;

    picture->moveTo(full.x.value_or(0), full.y.value_or(0));
    picture->setScale(full.scale.value_or(1));
    setPicture(picture);
}

void Backdrop::setPicture(std::shared_ptr<scene::Image> picture) {
    if (img_)
        img_->removeSelf();
    img_ = addAt(0, std::move(picture));
}

} // namespace vosa::app
