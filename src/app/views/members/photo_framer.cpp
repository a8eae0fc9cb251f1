/*
 * The photo is drawn through a mask texture, which holds a dim layer and a white window on top of
 * it. Changing the window or the dimming means redrawing the mask first and the masked picture
 * after it. Gestures change only the photo's position and scale, and both pass through limits that
 * keep the window covered. Saving writes the untouched bitmap together with that position and
 * scale.
 */
#include "app/views/members/photo_framer.h"

#include "app/views/members/framing.h"
#include "scene/circle.h"

namespace vosa::app {
namespace {

constexpr double kDimmed = 0.35;
constexpr double kFaceSize = 300;
constexpr double kFaceY = -100;

// A face's stored `y` lies this far below the photo's place on the screen.
constexpr double kFaceShift = 50;

} // namespace

PhotoFramer::PhotoFramer(host::Bitmap photo, const Options& options)
    : Node("photo framer"), bitmap_(std::move(photo)), options_(options), mask_(make<scene::FboObject>("mask")),
      dimming_(mask_->add<scene::Rectangle>()),
      maskedimage_(add<scene::MaskedFboObject>("masked photo", screenSize(), mask_->texture())),
      photo_(maskedimage_->add<scene::Image>(bitmap_)) {
    dimming_->blend = true;
    photo_->setScale(options.scale);
    if (options.window == Window::screen)
        shadow_ = add<scene::Image>("content/full_pic_shadows.png");
    openWindow(options.window);
    followFingers();
}

void PhotoFramer::openWindow(Window window) {
    options_.window = window;
    // The old shape has to go, or its area would stay undimmed beside the new window.
    if (shape_)
        mask_->objectContainer().detach(*shape_);
    if (window == Window::face) {
        shape_ = mask_->add<scene::Circle>("window", Size{kFaceSize, kFaceSize}, kWhite);
        shape_->position.y = kFaceY;
    } else {
        shape_ = mask_->add<scene::Rectangle>(screenSize(), kWhite);
        shape_->blend = true;
    }
    dimming_->alpha = kDimmed;
    mask_->updateFbo();
}

void PhotoFramer::switchToFace() {
    if (shadow_)
        std::exchange(shadow_, nullptr)->removeSelf();
    openWindow(Window::face);
    maskedimage_->fboUpdatesDisabled = false;
    maskedimage_->updateFbo();
}

// The mask is redrawn before the picture is rendered from it. After dropPhoto the photo has no
// parent, and rendering again would replace the kept picture with an empty one.
void PhotoFramer::freeze(Surround surround) {
    dimming_->alpha = surround == Surround::gone ? 0 : kDimmed;
    mask_->updateFbo();
    if (photo_->parent())
        maskedimage_->renderAndFreeze();
}

void PhotoFramer::dropPhoto() {
    photo_->removeSelf();
    maskedimage_->deactivate();
}

Ref<data::Placement> PhotoFramer::saveAs(const std::string& file) const {
    if (const auto saved = bitmap_.save(host::documents(file), host::ImageFormat::jpg); !saved) {
        host::log("The picture {} could not be saved", file);
        return nullptr;
    }
    auto placement = std::make_shared<data::Placement>();
    placement->file = file;
    placement->x = photo_->x();
    // With the face window, a photo at -100 is stored as -50. The window in force at the time of
    // the call decides this.
    placement->y = photo_->y() + (options_.window == Window::face ? kFaceShift : 0);
    placement->scale = photo_->scale.x.get();
    return placement;
}

// Gestures

Rect PhotoFramer::windowBounds() const {
    // The position of the circle is its centre, so the square around it runs from -150 to 150
    // across and from -250 to 50 down.
    if (options_.window == Window::face)
        return {-kFaceSize / 2, kFaceY - kFaceSize / 2, kFaceSize, kFaceSize};
    return {screenLeft(), screenTop(), screenWidth(), screenHeight()};
}

void PhotoFramer::followFingers() {
    maskedimage_->relativePress = guarded([this](Point point) {
        // Keeping the distance between finger and centre stops the photo from jumping under the
        // finger. Pressed at (40, 10) with the centre at (30, -20), it keeps (10, 30); a drag to
        // (60, 10) then asks for (50, -20).
        dragoffset_ = point - photoCentre();
        pressed();
    });
    maskedimage_->relativeDrag = guarded([this](Point point) {
        if (dragoffset_)
            place(point - *dragoffset_);
    });
    maskedimage_->relativeRelease = guarded([this] {
        dragoffset_.reset();
        released();
    });
    maskedimage_->pinchrelativePress = guarded([this](const scene::Pinch& pinch) { beginPinch(pinch); });
    maskedimage_->pinchrelativeDrag = guarded([this](const scene::Pinch& pinch) { pinchTo(pinch); });
    maskedimage_->pinchrelativeRelease = guarded([this] {
        // Both offsets go, so a finger that stays down moves nothing until there is a new press.
        dragoffset_.reset();
        scaleoffset_.reset();
    });
}

void PhotoFramer::beginPinch(const scene::Pinch& pinch) {
    dragoffset_ = pinch.centre - photoCentre();
    // Zoom is added, not multiplied. On a screen 480 wide, a scale of 1 with fingers 120 apart
    // gives 0.75; at 240 apart the scale becomes 1.25.
    scaleoffset_ = photo_->scale.x - pinch.distance / screenWidth();
}

void PhotoFramer::pinchTo(const scene::Pinch& pinch) {
    if (!dragoffset_)
        return;
    const double spread = pinch.distance / screenWidth();
    // The pinch may follow a one-finger press that set only the drag offset. Taking the scale
    // offset here makes the zoom start from the present scale.
    if (!scaleoffset_)
        scaleoffset_ = photo_->scale.x - spread;

    const Rect window = windowBounds();
    // The larger ratio is the smallest scale that covers both sides: a 1200 by 600 photo needs 0.5
    // for the 300 by 300 face window.
    const double minscale = std::max(window.width / bitmap_.width(), window.height / bitmap_.height());
    photo_->setScale(std::min(options_.maxScale, std::max(minscale, *scaleoffset_ + spread)));
    // Even without panning the photo is placed again, because zooming out can bring an edge inside
    // the window.
    place(options_.pinchPans ? pinch.centre - *dragoffset_ : photoCentre());
}

void PhotoFramer::place(Point centre) {
    const Point covering = clampToCover(centre, {photo_->width(), photo_->height()}, windowBounds());
    photo_->moveTo(covering.x, covering.y);
}

} // namespace vosa::app
