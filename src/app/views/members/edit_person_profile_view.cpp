#include "app/views/members/edit_person_profile_view.h"

#include "app/hints.h"
#include "data/data_manager.h"
#include "data/member_colors.h"

namespace vosa::app {
namespace {

using Origin = ProfileEditor::Origin;

constexpr double kCaptionSize = 28;
constexpr double kColorCaptionDepth = 225;
constexpr double kColorsDepth = 330;
constexpr double kPictureCaptionDepth = 445;
constexpr double kPictureButtonsDepth = 575;

Ref<data::Person> recordFor(const Ref<data::Person>& given, Origin origin) {
    if (!given)
        return std::make_shared<data::Person>();
    const auto stored = origin == Origin::existing ? data::manager().people.getUser(*given) : nullptr;
    return stored ? stored : given;
}

} // namespace

EditPersonProfileView::EditPersonProfileView(const Context& context, Origin origin)
    : ProfileEditor("Edit Person Profile View", context, Profile(recordFor(context.data.person, origin)), origin,
                    {.view = origin == Origin::added ? "main.adding.user" : "main.user.profile",
                     .noun = "User",
                     .backdropAlpha = 0.8,
                     .photoDelay = 250ms}),
      openedWithColor_(profile_.person->color), color_(openedWithColor_) {
    const auto& texts = translations().add;
    const auto me = data::manager().people.getMe();
    const bool own = me && data::same(me->id, profile_.person->id);

    if (!own)
        addForms(FormChoice::Pointer::taken);
    addNameField();
    nameInput_->newText(profile_.name().value_or(""));
    addCaption(own ? texts.choose_own_color : texts.choose_color, kCaptionSize, kColorCaptionDepth);
    addColorPicker();
    addCaption(own ? texts.choose_own_background : texts.choose_person_background, kCaptionSize, kPictureCaptionDepth);
    addButtons(kPictureButtonsDepth);
    add(makeHint(translations().hints.addperson, 22));
    listenForPhotos();
}

void EditPersonProfileView::addColorPicker() {
    widgets::ColorPicker::Options options{.colors = data::kMemberColors, .isSameColor = &data::isSameColor};
    for (const auto& member : data::manager().people.all())
        options.family.push_back(member->color);

    cp_ = mainView_->add<widgets::ColorPicker>(options);
    cp_->position.y = yAt(kColorsDepth);
    cp_->colorChosen = guarded([this] {
        color_ = cp_->selectedColor;
        sendEvent("Change", "New color " + rgb2hex(*color_));
    });
    chooseFirstColor();
}

// The record's own, or else any that is free.
void EditPersonProfileView::chooseFirstColor() {
    auto swatches = cp_->cbs();
    std::erase_if(swatches, [this](const auto& swatch) {
        return color_ ? !data::isSameColor(color_, swatch->color()) : swatch->istaken();
    });
    if (swatches.empty())
        return;
    const auto& swatch =
        swatches[static_cast<std::size_t>(host::sys().random() * static_cast<double>(swatches.size()))];
    swatch->notTaken();
    swatch->choose();
}

void EditPersonProfileView::writeRecord() {
    ProfileEditor::writeRecord();
    profile_.person->color = color_;
}

void EditPersonProfileView::restoreRecord() {
    ProfileEditor::restoreRecord();
    profile_.person->color = openedWithColor_;
}

void EditPersonProfileView::pickFromDevice() {
    const data::Person& person = *profile_.person;
    if (data::manager().people.getUser(person)) {
        profile_.addLastScreen(Profile::Form::plain);
    } else {
        data::Person sketch;
        sketch.id = person.id;
        sketch.name = person.name;
        sketch.phone = person.phone;
        sketch.color = person.color;
        data::manager().stores.addLastScreen("addnewuser", sketch);
    }
    photos_->startPickingPhotoOverHiddenScene();
}

} // namespace vosa::app
