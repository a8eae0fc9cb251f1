#pragma once

#include "desktop/views/picker.h"
#include "desktop/views/picture_cache.h"
#include "host/photos.h"

#include <filesystem>

namespace vosa::desktop {

// What the photo pickers of one run share.
struct PhotoLibrary {
    std::filesystem::path folder;

    // Holds the picked photo until the app is done with it, so that a restored start can go on with it.
    std::filesystem::path keptPick;
    bool restored = false;
};

// The gallery: a grid of the PNG and JPEG files in and below a folder, newest first.
class PhotoPicker final : public host::Photos, public Picker {
public:
    PhotoPicker(ViewStack& stack, PhotoLibrary& library);

    void startPickingPhoto(PixelSize atMost) override;
    std::optional<host::Bitmap> getBitmap() const override { return picked_; }
    void cleanup() override;

    bool isLoading() const { return searching_ || (thumbnails_ && thumbnails_->isLoading()); }

private:
    void restorePhoto() override;
    void paint(Painter& painter) override;
    void paintItem(Painter& painter, int index, Rect cell, bool highlighted) override;
    void chosen(std::optional<int> index) override;
    // Decoded for the scale that the view has now. Those of a smaller one are shown until these come.
    void makeThumbnails();

    PhotoLibrary& library_;
    PixelSize atMost_;
    bool searching_ = false;
    std::vector<std::string> files_;
    std::vector<std::string> painted_;
    std::unique_ptr<PictureCache> thumbnails_;
    std::unique_ptr<PictureCache> softer_;
    int thumbnailSide_ = 0; // in pixels
    std::optional<host::Bitmap> picked_;
    std::jthread worker_;
};

// A desktop has no camera that the app could use.
class NoCamera final : public host::Camera {
public:
    explicit NoCamera(host::EventQueue& events) : events_(events) {}

    void startTakingPicture(PixelSize) override { onPictureTaken.post(events_, false); }
    std::optional<host::Bitmap> getBitmap() const override { return std::nullopt; }
    void cleanup() override {}

private:
    host::EventQueue& events_;
};

} // namespace vosa::desktop
