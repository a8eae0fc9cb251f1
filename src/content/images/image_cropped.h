#pragma once

#include "scene/image_source.h"
#include "scene/quad.h"

namespace vosa::content {

// A picture of which only a window in the middle shows, though the node is as large as all of it. If the picture cannot
// be loaded, it is a grey rectangle of the window's size.
class ImageCropped final : public scene::Quad {
public:
    // In the picture's pixels. The offset moves the window down.
    ImageCropped(const scene::ImageSource& source, Size window, double offsety = 0);

    void unload() override;

    // In shares of the picture's size.
    double cropwidth = 1;
    double cropheight = 1;
    double cropoffsety = 0;

private:
    void paint() override;
    bool paints() const override { return true; }

    std::shared_ptr<scene::Texture> texture_;
};

} // namespace vosa::content
