#pragma once

#include "host/async_callback.h"
#include "host/bitmap.h"

namespace vosa::host {

inline constexpr PixelSize kDefaultPickSize{512, 512};

// A picker whose result is a picture, which it holds until `cleanup`.
class PicturePicker {
public:
    virtual ~PicturePicker() = default;

    virtual std::optional<Bitmap> getBitmap() const = 0;
    virtual void cleanup() = 0;
};

// The phone's gallery, in front of the app.
class Photos : public PicturePicker {
public:
    virtual void startPickingPhoto(PixelSize atMost = kDefaultPickSize) = 0;

    // Answered by onPhotoPicked if a photo was picked while the app was not running.
    void checkRestorePhoto() {
        log("M:checkRestorePhoto()");
        restorePhoto();
    }

    // False when the pick failed or was cancelled.
    AsyncCallback<bool> onPhotoPicked{"onPhotoPicked"};

private:
    virtual void restorePhoto() = 0;
};

// The phone's camera, in front of the app.
class Camera : public PicturePicker {
public:
    virtual void startTakingPicture(PixelSize atMost = kDefaultPickSize) = 0;

    AsyncCallback<bool> onPictureTaken{"onPictureTaken"};
};

} // namespace vosa::host
