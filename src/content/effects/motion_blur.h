#pragma once

#include "content/effects/passes.h"

namespace vosa::content {

// Smears a texture along one direction, into a texture of its own that its owner draws.
class MotionBlur {
public:
    // The margin is transparent room on every side, for the smear to spread into.
    static Result<MotionBlur> create(PixelSize picture, scene::Channels channels, int maxOffset = 0);

    void copyContent(const scene::Texture& picture);

    // A pass reaches as far as the direction, in pixels, to either side. Every call starts from the first of the two
    // textures, which after an odd count still holds the copy.
    void applyBlur(Point direction, int count);

    // The latest result, or null before there is one.
    const std::shared_ptr<scene::Texture>& texture() const { return contentTexture_; }
    // Of its targets, margin and all: what each pass draws.
    PixelSize size() const { return targets_.size(); }
    int getWidth() const { return targets_.size().width; }
    int getHeight() const { return targets_.size().height; }

    // The picture's size, without the margin, and the margin on each side.
    PixelSize picture() const { return {getWidth() - 2 * offset(), getHeight() - 2 * offset()}; }
    int offset() const { return targets_.margin; }

private:
    explicit MotionBlur(PingPong targets) : targets_(std::move(targets)) {}

    PingPong targets_;
    std::shared_ptr<scene::Texture> contentTexture_;
};

} // namespace vosa::content
