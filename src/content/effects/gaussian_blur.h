#pragma once

#include "content/effects/passes.h"

namespace vosa::content {

// Blurs a texture into one of its own. It is no node: its owner calls it while drawing.
//
//     blur.copyContent(picture);
//     blur.applyBlur(3);
//     blur.drawGL();
class GaussianBlur {
public:
    // The margin is transparent room on every side, for the blur to spread into.
    static Result<GaussianBlur> create(PixelSize picture, scene::Channels channels, int maxOffset = 0);

    void copyContent(const scene::Texture& picture) const;

    // Each round reaches four texels further.
    void applyBlur(int count = 1) const;

    // Fills the viewport with the result, margin and all.
    void drawGL() const { drawCopy(*texture()); }

    const std::shared_ptr<scene::Texture>& texture() const { return targets_.first.texture; }
    // Of its targets, margin and all: what each pass draws.
    PixelSize size() const { return targets_.size(); }
    int getWidth() const { return targets_.size().width; }
    int getHeight() const { return targets_.size().height; }

    // The picture's size, without the margin, and the margin on each side.
    PixelSize picture() const { return {getWidth() - 2 * offset(), getHeight() - 2 * offset()}; }
    int offset() const { return targets_.margin; }
    bool alphaBlending() const { return channels_ == scene::Channels::rgba; }

private:
    GaussianBlur(PingPong targets, scene::Channels channels) : targets_(std::move(targets)), channels_(channels) {}

    PingPong targets_;
    scene::Channels channels_;
};

} // namespace vosa::content
