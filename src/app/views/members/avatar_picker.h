#pragma once

#include "app/views/members/framing_page.h"
#include "app/views/members/photo_source.h"
#include "app/views/members/profile.h"

namespace vosa::app {

// The crop: frames a photo as a background and then, for a person, as the round face. When it has finished, it stores
// the record and hands it to the host.
class AvatarPicker final : public FramingPage {
public:
    // It takes the photos' handler over.
    AvatarPicker(Context context, std::shared_ptr<PhotoSource> photos, Profile profile);

    // Shows a photo in the present step.
    void photoPicked(std::optional<host::Bitmap> photo);

    void unload() override;

private:
    using Step = PhotoFramer::Window;

    void addButtons();
    void addHeader();
    void explainStep();
    void newPicture();
    void ready();
    void withoutPicture();
    Ref<data::Placement>& placement() const;
    void endStep();
    void finish();

    Context context_;
    std::shared_ptr<PhotoSource> photos_;
    Profile profile_;
    Step pickState_;
};

} // namespace vosa::app
