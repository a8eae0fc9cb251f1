#pragma once

#include "app/common.h"
#include "data/records/pictures.h"
#include "scene/image.h"
#include "scene/masked_fbo_object.h"
#include "scene/rectangle.h"

namespace vosa::app {

// A photo behind a window, which the user pans with one finger and zooms with two. It is dimmed outside the window.
// Nothing is ever cut: the result is the whole photo and where it lies.
class PhotoFramer final : public scene::Node {
public:
    enum class Window { screen, face };

    struct Options {
        Window window = Window::screen;
        double scale = 1;
        double maxScale = 4;
        bool pinchPans = false; // the photo follows the midpoint of the fingers too
    };

    PhotoFramer(host::Bitmap photo, const Options& options);

    // The photo stays as it is until the next gesture.
    void switchToFace();

    // Keeps the picture as it is now. Undimmed, only what is inside the window is left of it.
    enum class Surround { dimmed, gone };
    void freeze(Surround surround);

    // The frozen picture stays.
    void dropPhoto();

    // Writes the photo into the documents folder, and says how it lies in the window. Null if the write failed.
    Ref<data::Placement> saveAs(const std::string& file) const;

    Callback<void()> pressed, released;

private:
    void openWindow(Window window);
    Rect windowBounds() const;
    void followFingers();
    void beginPinch(const scene::Pinch& pinch);
    void pinchTo(const scene::Pinch& pinch);
    void place(Point centre);
    Point photoCentre() const { return {photo_->x(), photo_->y()}; }

    host::Bitmap bitmap_;
    Options options_;
    std::shared_ptr<scene::FboObject> mask_; // outside the tree, so it is rendered only on request
    std::shared_ptr<scene::Rectangle> dimming_;
    std::shared_ptr<scene::Node> shape_;
    std::shared_ptr<scene::MaskedFboObject> maskedimage_;
    std::shared_ptr<scene::Image> photo_;
    std::shared_ptr<scene::Node> shadow_;
    Maybe<Point> dragoffset_;
    Maybe<double> scaleoffset_;
};

} // namespace vosa::app
