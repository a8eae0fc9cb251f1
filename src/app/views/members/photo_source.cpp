/*
 * Picks go to the phone's photo service, and the scene can be kept hidden until the answer comes.
 */
#include "app/views/members/photo_source.h"

namespace vosa::app {
namespace {

constexpr int kPickSide = 1024;

} // namespace

PhotoSource::PhotoSource() : photos_(host::services().newPhotos()) {
    photos_->onPhotoPicked = [this](bool success) {
        // The scene is brought back before the handler runs, which may already show something, and
        // on failure too.
        inFront_.reset();
        onPhotoPicked(success);
    };
}

void PhotoSource::startPickingPhoto() {
    const int side = host::isIos() ? host::wholePixels(2 * host::layout().layoutHeight) : kPickSide;
    photos_->startPickingPhoto({side, side});
}

void PhotoSource::startPickingPhotoOverHiddenScene() {
    inFront_.emplace();
    startPickingPhoto();
}

void PhotoSource::checkRestorePhoto() {
    if (!host::isIos())
        photos_->checkRestorePhoto();
}

} // namespace vosa::app
