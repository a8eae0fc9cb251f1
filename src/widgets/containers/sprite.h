#pragma once

#include "scene/focusable.h"
#include "widgets/containers/sprite_sheet.h"

namespace vosa::widgets {

struct SpriteOptions {
    bool loop = true;         // starts by itself and repeats. Otherwise it waits for `start`, and ends on no frame
    std::optional<int> count; // at most this many frames
    int first = 1;            // counted from 1
};

// Plays the frames of a sheet, 35 ms each.
class Sprite : public scene::Focusable {
public:
    explicit Sprite(SpriteSheet source, const SpriteOptions& options = {});
    Sprite(const std::string& name, int columns, int rows, const SpriteOptions& options = {});

    void start(); // goes on after `stop`, and otherwise restarts
    void stop() { anim.pause(); }
    void restart();
    void unload() override;

    // The frame shown now, or last: the first at the start. Null for a sprite of no frames.
    std::shared_ptr<Node> frame() const { return frames_.empty() ? nullptr : frames_[frame_]; }

    const SpriteSheet sheet;
    double frametimervalue = 1; // the frame counter that the animation moves, from 1; past the last frame none shows

private:
    void showCurrentFrame();

    bool loop_;
    std::vector<std::shared_ptr<Node>> frames_;
    std::size_t frame_ = 0;
};

} // namespace vosa::widgets
