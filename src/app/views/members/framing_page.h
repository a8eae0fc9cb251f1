#pragma once

#include "app/views/members/photo_framer.h"

namespace vosa::app {

// What the two pages that frame a photo share: the black ground, the photo, and the hint that says how to move it.
class FramingPage : public scene::Node {
protected:
    FramingPage();

    // In place of the previous one.
    void frame(host::Bitmap photo, const PhotoFramer::Options& options);

    // Adds the hint on top of what is there, the first time.
    void showInstructions(std::span<const std::string> lines);

    std::shared_ptr<PhotoFramer> framer_; // null until a photo is shown

private:
    void fadeHint(double target);

    std::shared_ptr<scene::Node> container_;
    std::shared_ptr<scene::Node> gestures_;
    std::shared_ptr<scene::Node> titles_;
};

} // namespace vosa::app
