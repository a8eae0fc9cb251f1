#pragma once

#include "app/screen.h"
#include "app/views/members/app_gallery.h"
#include "app/views/members/form_choice.h"
#include "app/views/members/photo_source.h"
#include "app/views/members/profile.h"
#include "widgets/fields/input.h"

namespace vosa::app {

// What the editors of a person and of a home share: the name, the two ways to a picture, and Cancel and Ready. Once
// there is a picture, the crop takes the editor's place and finishes for it.
class ProfileEditor : public Screen {
public:
    // Whether the record is being added or has been there.
    enum class Origin { existing, added };

    bool isTyping() const override { return nameInput_ && nameInput_->isTyping; }
    void unload() override;

protected:
    struct Manner {
        std::string_view view; // for the analytics
        std::string_view noun; // in the labels of their events
        double backdropAlpha;
        Duration photoDelay; // lets the picker leave before the crop comes
    };

    ProfileEditor(std::string identifier, const Context& context, Profile profile, Origin origin, const Manner& manner);

    // The parts of the page. A `depth` is from the top of a screen that is 854 high.
    void addForms(FormChoice::Pointer pointer);
    void addNameField();
    void addCaption(const std::string& text, double fontsize, double depth);
    void addButtons(double pictureButtonsDepth);
    static double yAt(double depth) { return screenTop() + depth * screenHeight() / 854; }

    void listenForPhotos();
    void sendEvent(std::string_view category, std::string_view label, double value = 0) const;

    // Writes what the user has entered into the record, which gets its old values back unless they go on.
    virtual void writeRecord();
    virtual void restoreRecord();

    virtual void nameTyped() {}
    virtual void pickFromDevice() = 0;
    virtual void pickedFromGallery(int /*number*/) {}
    virtual void apply() = 0;

    const Profile profile_;
    std::shared_ptr<scene::Node> mainView_;
    std::shared_ptr<widgets::Input> nameInput_;
    std::shared_ptr<PhotoSource> photos_ = std::make_shared<PhotoSource>();

private:
    void addButton(const widgets::CircleButton::Options& options, Point place, void (ProfileEditor::*action)());
    void openDevicePhotos();
    void photoCame(bool success);
    void openAppGallery();
    void openCrop(std::optional<host::Bitmap> photo, Duration slide);
    void keepEdits();
    void discardEdits();
    void cancel();
    void ready();

    Manner manner_;
    std::shared_ptr<FormChoice> forms_;
    Maybe<std::string> openedWithName_;
    bool written_ = false; // the record holds values that the user has not confirmed
    bool askedForPhoto_ = false;
};

} // namespace vosa::app
