/*
 * The page edits the record in place, so entered values are in it before the user has confirmed
 * them. writeRecord marks them as unconfirmed, keepEdits confirms them, and discardEdits puts the
 * old ones back on a cancel or an unload. Each way to a picture writes the record first, then
 * waits for the picture and ends in openCrop, which confirms the edits and puts the crop in the
 * editor's place. Ready confirms without a crop and leaves the rest to the subclass's apply.
 */
#include "app/views/members/profile_editor.h"

#include "app/views/members/avatar_picker.h"
#include "app/views/members/slide.h"
#include "host/heap_info.h"

namespace vosa::app {
namespace {

constexpr double kFormsDepth = 50;
constexpr double kFormsBandAlpha = 0.9; // over the backdrop, so that the card's heading does not show between them
constexpr double kNameDepth = 140;
constexpr double kNameHeight = 90;
constexpr double kNamePad = 90;
constexpr double kPictureButtonSize = 180;
// Circles 180 wide with their centres 105 from the middle leave a gap of 30 between them.
constexpr double kPictureButtonX = 105;
constexpr double kEndButtonX = 82.5;
constexpr double kEndButtonsDepth = 755;
constexpr Color kFieldColor = rgb(0x483D54);
constexpr Duration kGalleryFade = 300ms;
constexpr Duration kGalleryLeaves = 150ms;

// Empty if the asset could not be loaded, which is the same form in which the photo source gives
// its picture.
std::optional<host::Bitmap> galleryPicture(int number) {
    auto bitmap = host::loadBitmap(AppGallery::assetOf(number));
    return bitmap ? std::optional(std::move(*bitmap)) : std::nullopt;
}

} // namespace

ProfileEditor::ProfileEditor(std::string identifier, const Context& context, Profile profile, Origin origin,
                             const Manner& manner)
    : Screen(std::move(identifier), context), profile_(std::move(profile)), manner_(manner),
      openedWithName_(profile_.name()) {
    if (origin == Origin::added)
        context_.host().holdOpen();
    analytics().sendAppView(manner.view);
    data::ensure(profile_.bg());

    const auto backdrop = add<scene::Rectangle>(screenSize(), kPlum);
    backdrop->alpha = manner.backdropAlpha;
    backdrop->blend = true;
    mainView_ = add<scene::Node>("mainView");
}

void ProfileEditor::sendEvent(std::string_view category, std::string_view label, double value) const {
    analytics().sendEvent(category, manner_.view, label, value);
}

// The page

void ProfileEditor::addForms(FormChoice::Pointer pointer) {
    // In other languages forms_ stays null, which keepEdits relies on.
    if (Locale::instance().language() != Language::Russian)
        return;
    // The band reaches from the top of the screen to the lower edge of the name field. On a screen
    // 854 high that is 140 + 45 = 185.
    const double bandBottom = yAt(kNameDepth) - kNameHeight / 2;
    const auto band = mainView_->add<scene::Rectangle>(Size{screenWidth(), bandBottom - screenTop()}, kPlum);
    band->setTop(screenTop());
    band->alpha = kFormsBandAlpha;
    band->blend = true;
    forms_ = mainView_->add<FormChoice>(profile_.rusLan(), pointer);
    forms_->position.y = yAt(kFormsDepth);
}

void ProfileEditor::addNameField() {
    const auto box = make<scene::Rectangle>(Size{screenWidth(), kNameHeight}, kFieldColor);
    box->blend = true;
    nameInput_ = mainView_->add<widgets::Input>(widgets::Input::Options{.ident = "Name field",
                                                                        .background = box,
                                                                        .font = fonts().helvetica_light,
                                                                        .fontsize = 32,
                                                                        .textpad = kNamePad,
                                                                        .placeholder = "Nimi"});
    nameInput_->position.y = yAt(kNameDepth);

    const auto pencil = mainView_->add<scene::Image>("icons/pencil.png");
    // The pencil is centred in the padding at the right end of the field, 45 from the edge, where
    // the text does not reach.
    pencil->moveTo(screenRight() - kNamePad / 2, nameInput_->y());
    nameInput_->typingStarted = [pencil] { pencil->showTextureOf(*make<scene::Image>("icons/pencil_active.png")); };
    // This handler is guarded because it uses the editor; the one above touches only the pencil,
    // which it owns a share of.
    nameInput_->typingEnded = guarded([this, pencil] {
        pencil->showTextureOf(*make<scene::Image>("icons/pencil.png"));
        nameTyped();
        sendEvent("Change", "New name");
    });
}

void ProfileEditor::addCaption(const std::string& text, double fontsize, double depth) {
    mainView_
        ->add(createCenterText(
            text, {.width = 440, .fontsize = fontsize, .font = fonts().helvetica_light, .sharpen = Sharpen::always}))
        ->position.y = yAt(depth);
}

void ProfileEditor::addButtons(double pictureButtonsDepth) {
    const Translations& texts = translations();
    addButton(
        {.identifier = "Gallery button", .diameter = kPictureButtonSize, .color = kFieldColor, .label = texts.gallery},
        {-kPictureButtonX, yAt(pictureButtonsDepth)}, &ProfileEditor::openDevicePhotos);
    addButton({.identifier = "App gallery button",
               .diameter = kPictureButtonSize,
               .color = kFieldColor,
               .label = texts.appgallery},
              {kPictureButtonX, yAt(pictureButtonsDepth)}, &ProfileEditor::openAppGallery);
    addButton({.identifier = "Cancel button", .color = kOrange, .label = texts.cancel},
              {-kEndButtonX, yAt(kEndButtonsDepth)}, &ProfileEditor::cancel);
    addButton({.identifier = "Ready button", .color = kGreen, .label = texts.ready},
              {kEndButtonX, yAt(kEndButtonsDepth)}, &ProfileEditor::ready);
}

void ProfileEditor::addButton(const widgets::CircleButton::Options& options, Point place,
                              void (ProfileEditor::*action)()) {
    const auto button = mainView_->add<widgets::CircleButton>(options);
    button->moveTo(place.x, place.y);
    button->click = guarded([this, action] {
        // A tap during typing does nothing, so no action runs with a half-entered name.
        if (!isTyping())
            (this->*action)();
    });
}

// The record

void ProfileEditor::writeRecord() {
    // From here until keepEdits or discardEdits, leaving the page brings the old values back.
    written_ = true;
    profile_.name() = nameInput_->string;
}

void ProfileEditor::restoreRecord() {
    profile_.name() = openedWithName_;
}

void ProfileEditor::keepEdits() {
    writeRecord();
    // Without the choice of forms, the record's value is left as it is.
    if (forms_)
        profile_.rusLan() = forms_->chosen();
    // This must come after writeRecord, which sets the mark.
    written_ = false;
}

void ProfileEditor::discardEdits() {
    // Clearing the mark first makes a second call harmless: after cancel, unload finds nothing
    // left to restore.
    if (std::exchange(written_, false))
        restoreRecord();
}

void ProfileEditor::cancel() {
    discardEdits();
    context_.host().close();
    sendEvent("Clicks", fmt::format("{} update cancel", manner_.noun));
}

void ProfileEditor::ready() {
    // An old form belongs to the old name. It is emptied first, and keepEdits fills it again only
    // if the page offers the choice.
    profile_.rusLan().reset();
    keepEdits();
    sendEvent("Clicks", fmt::format("{} update done", manner_.noun));
    apply();
    // The page goes last. Its edits are confirmed by now, so unload does not take them back.
    removeSelf();
}

// Closing the page with the back key is a cancel too.
void ProfileEditor::unload() {
    discardEdits();
    // Only this editor's share is let go. The crop holds its own, so the photos remain available
    // to it.
    photos_ = nullptr;
    Screen::unload();
}

// The picture

void ProfileEditor::listenForPhotos() {
    // The handler has to be in place before the check, which may deliver a photo that was picked
    // earlier.
    photos_->onPhotoPicked = guarded([this](bool success) { photoCame(success); });
    photos_->checkRestorePhoto();
}

void ProfileEditor::openDevicePhotos() {
    host::logHeapFigures();
    askedForPhoto_ = true;
    // The name goes in before the picker opens, so a copy of the record saved by pickFromDevice
    // has it. It stays unconfirmed, and a cancel afterwards still undoes it.
    writeRecord();
    pickFromDevice();
    // The page takes no input until photoCame activates it again.
    deactivate();
    sendEvent("Clicks", "Device gallery");
}

// One that nobody asked for was picked while the app was not running.
void ProfileEditor::photoCame(bool success) {
    // This comes before the check, or a pick that failed would leave the page dead.
    activate();
    if (!success)
        return;
    // The bitmap is fetched when the delay is over, not when the photo arrives. A restored photo
    // has neither delay nor slide, as there is no picker to wait for.
    const auto goOn = [this] { openCrop(photos_->getBitmap(), askedForPhoto_ ? kSlideTime : 0ms); };
    anim.animate({}, {.time = askedForPhoto_ ? manner_.photoDelay : 0ms, .onComplete = goOn});
}

void ProfileEditor::openAppGallery() {
    host::logHeapFigures();
    writeRecord();
    sendEvent("Clicks", "App gallery");
    AppGallery& gallery = *add<AppGallery>();
    gallery.cancel->click = [&gallery] { gallery.hide(kGalleryFade, [&gallery] { gallery.removeSelf(); }); };
    gallery.ready->click = guarded([this, &gallery] {
        deactivate();
        gallery.hide(kGalleryFade);
        // The number is read at the tap, so it does not depend on the gallery still being there
        // when the wait ends.
        const auto goOn = [this, number = gallery.selecteditem()] {
            openCrop(galleryPicture(number), kSlideTime);
            pickedFromGallery(number);
        };
        // The wait is half as long as the gallery's fade, so the crop starts to come in while the
        // gallery is still going.
        anim.animate({}, {.time = kGalleryLeaves, .onComplete = goOn});
    });
}

void ProfileEditor::openCrop(std::optional<host::Bitmap> photo, Duration slide) {
    // The edits are confirmed before the crop takes over the same record. Otherwise this editor's
    // unload would put the old name back while the crop is in use.
    keepEdits();
    deactivate();
    const auto crop = make<AvatarPicker>(context_, photos_, profile_);
    crop->photoPicked(std::move(photo));
    replaceWith(*this, crop, slide);
}

} // namespace vosa::app
