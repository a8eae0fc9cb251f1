#include "app/views/members/full_pic_picker.h"

#include "app/views/members/framing.h"
#include "app/views/members/profile.h"
#include "data/data_manager.h"
#include "widgets/controls/button.h"

namespace vosa::app {
namespace {

constexpr double kButtonX = 60;
constexpr Duration kBeforeFraming = 10ms;

} // namespace

FullPicPicker::FullPicPicker(std::shared_ptr<PhotoSource> photos, Ref<data::Person> person)
    : photos_(std::move(photos)), person_(std::move(person)) {
    addButton("buttons/new_picture.png", -kButtonX, guarded([this] { photos_->startPickingPhoto(); }));
    addButton("buttons/ready.png", kButtonX, guarded([this] { ready(); }));
    showInstructions(translations().add.avatar_picker.face);
    photos_->onPhotoPicked = guarded([this](bool success) {
        if (success)
            takePhoto();
    });
}

void FullPicPicker::addButton(const char* picture, double x, Callback<void()> tapped) {
    const auto button = add<widgets::Button>(picture);
    button->setScale(0.5);
    button->position.x = x;
    button->setBottom(screenBottom() - 30);
    button->click = std::move(tapped);
}

void FullPicPicker::takePhoto() {
    auto photo = photos_->getBitmap();
    if (photo)
        photo = prepare(std::move(*photo), screenSize(), Preparation::coverScreen);
    if (!photo)
        return;
    data::ensure(person_->bg).face = nullptr;
    const auto show = [this, prepared = std::move(*photo)] {
        photoPicked();
        frame(prepared, {.window = PhotoFramer::Window::face, .maxScale = 2, .pinchPans = true});
    };
    anim.animate({}, {.time = kBeforeFraming, .onComplete = show});
}

void FullPicPicker::ready() {
    if (!framer_)
        return;
    framer_->freeze(PhotoFramer::Surround::gone);
    framer_->dropPhoto();
    if (auto saved = framer_->saveAs("users/" + Profile(person_).fileStem() + ".jpg")) {
        data::ensure(person_->bg).face = std::move(saved);
        data::manager().people.updateUser(person_);
    }
}

} // namespace vosa::app
