#include "app/views/members/avatar_picker.h"

#include "app/views/common/round_button.h"
#include "app/views/members/framing.h"
#include "data/data_manager.h"
#include "scene/label.h"

namespace vosa::app {
namespace {

using Surround = PhotoFramer::Surround;

constexpr double kBackgroundStep = 1;
constexpr double kFaceStep = 2;
constexpr double kButtonStep = 120;
constexpr double kHeaderInset = 30;
constexpr double kDotSize = 17;
constexpr Duration kPickerLeaves = 150ms;
constexpr Duration kBeforeFraming = 200ms;

} // namespace

AvatarPicker::AvatarPicker(Context context, std::shared_ptr<PhotoSource> photos, Profile profile)
    : context_(std::move(context)), photos_(std::move(photos)), profile_(std::move(profile)),
      pickState_(profile_.person && profile_.pickingScreen() == kFaceStep ? Step::face : Step::screen) {
    addButtons();
    explainStep();
    if (profile_.name())
        addHeader();
    host::keyboard().hide();

    photos_->onPhotoPicked = guarded([this](bool success) {
        if (success)
            anim.animate({}, {.time = kPickerLeaves, .onComplete = [this] { photoPicked(photos_->getBitmap()); }});
    });
}

void AvatarPicker::addButtons() {
    const auto addButton = [this](const std::string& label, double x, void (AvatarPicker::*action)()) {
        const auto button = add(makeRoundButton(label));
        button->setScale(0.8);
        button->moveTo(x, screenBottom() - 74);
        button->click = guarded([this, action] { (this->*action)(); });
    };
    const Translations& texts = translations();
    addButton(texts.add.avatar_picker.new_picture, 0, &AvatarPicker::newPicture);
    addButton(texts.ready, kButtonStep, &AvatarPicker::ready);
    addButton(texts.add.avatar_picker.without_pic, -kButtonStep, &AvatarPicker::withoutPicture);
}

void AvatarPicker::addHeader() {
    const auto header = add<scene::Node>("header");
    header->position.y = screenTop() + 35;
    const auto addLine = [&header](const std::string& text, double size, double y) {
        const auto line = header->add<scene::Label>(utf8::uppercase(text), size, fonts().heading, kWhite);
        line->setLeft(screenLeft() + kHeaderInset);
        line->position.y = y;
        return line;
    };
    const auto my = addLine(translations().my, 20, 0);
    addLine(*profile_.name(), 36, 30);
    if (profile_.person && profile_.person->color)
        header->add<scene::Circle>("color", Size{kDotSize, kDotSize}, *profile_.person->color)
            ->setLeft(my->right() + 4);
}

void AvatarPicker::explainStep() {
    const auto& texts = translations().add;
    if (profile_.home)
        showInstructions(texts.avatar_picker.home);
    else if (pickState_ == Step::face)
        showInstructions(texts.avatar_picker.face);
    else if (data::manager().people.isMe(*profile_.person))
        showInstructions(texts.own_avatar_picker);
    else
        showInstructions(texts.avatar_picker.background);
}

void AvatarPicker::photoPicked(std::optional<host::Bitmap> photo) {
    if (photo)
        photo = prepare(std::move(*photo), screenSize(),
                        host::isIos() ? Preparation::fitTexture : Preparation::coverScreen);
    if (!photo)
        return;
    data::ensure(profile_.bg());
    const auto show = [this, prepared = std::move(*photo)] {
        frame(prepared,
              {.window = pickState_, .scale = screenHeight() / std::min(prepared.width(), prepared.height())});
    };
    anim.animate({}, {.time = kBeforeFraming, .onComplete = show});
}

void AvatarPicker::newPicture() {
    profile_.pickingScreen() = pickState_ == Step::face ? kFaceStep : kBackgroundStep;
    profile_.addLastScreen(Profile::Form::wrapped);
    photos_->startPickingPhoto();
}

Ref<data::Placement>& AvatarPicker::placement() const {
    data::Pictures& pictures = data::ensure(profile_.bg());
    return pickState_ == Step::face ? pictures.face : pictures.full;
}

void AvatarPicker::ready() {
    if (!framer_)
        return;
    framer_->freeze(Surround::gone);
    if (auto saved = framer_->saveAs(profile_.fileStem() + (pickState_ == Step::face ? "_face.jpg" : ".jpg")))
        placement() = std::move(saved);
    endStep();
}

void AvatarPicker::withoutPicture() {
    if (!framer_)
        return;
    framer_->freeze(pickState_ == Step::face ? Surround::dimmed : Surround::gone);
    placement() = nullptr;
    endStep();
}

void AvatarPicker::endStep() {
    if (profile_.home || pickState_ == Step::face)
        return finish();
    pickState_ = Step::face;
    framer_->switchToFace();
    explainStep();
}

void AvatarPicker::finish() {
    std::exchange(framer_, nullptr)->dropPhoto();
    photos_->cleanup();
    profile_.pickingScreen().reset();
    profile_.handTo(context_.host());
    removeSelf();
    context_.host().close();
}

void AvatarPicker::unload() {
    if (std::exchange(photos_, nullptr))
        profile_.pickingScreen().reset();
    FramingPage::unload();
}

} // namespace vosa::app
