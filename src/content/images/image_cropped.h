#pragma once

#include "scene/image_source.h"
#include "scene/quad.h"

namespace vosa::content {

// A picture of which only a window in the middle shows, though the node is as large as all of it.
class ImageCropped final : public scene::Quad {
public:
    // In the picture's pixels. The offset moves the window down.
    ImageCropped(const scene::ImageSource& source, Size window, double offsety = 0);

    // Whether its picture could not be loaded, so that it shows nothing.
    bool failed() const { return failed_; }

    void unload() override;

    // In shares of the picture's size.
    double cropwidth = 1;
    double cropheight = 1;
    double cropoffsety = 0;

private:
    void paint() override;
    bool paints() const override { return true; }

    std::shared_ptr<scene::Texture> texture_;
    bool failed_ = false;
};

// The cropped picture, or, where it cannot be loaded, a grey rectangle of the window's size in its place, which is what
// its maker gets and shows.
std::shared_ptr<scene::Node> makeImageCropped(const scene::ImageSource& source, Size window, double offsety = 0);

} // namespace vosa::content
