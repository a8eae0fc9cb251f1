#pragma once

#include "app/views/members/picker_in_front.h"
#include "host/photos.h"

namespace vosa::app {

// The phone's photos, for an editor and for the crop that takes its place. They share it, so a pick outlives the first.
class PhotoSource {
public:
    PhotoSource();

    void startPickingPhoto();
    void startPickingPhotoOverHiddenScene();

    // A photo that was picked while the app was not running comes as any other does.
    void checkRestorePhoto();

    std::optional<host::Bitmap> getBitmap() const { return photos_->getBitmap(); }
    void cleanup() { photos_->cleanup(); }

    Callback<void(bool success)> onPhotoPicked;

private:
    std::unique_ptr<host::Photos> photos_;
    std::optional<PickerInFront> inFront_;
};

} // namespace vosa::app
