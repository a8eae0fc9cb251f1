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

    const SpriteSheet sheet;

private:
    void showCurrentFrame();

    bool loop_;
    std::vector<std::shared_ptr<Node>> frames_;
    double frametimervalue_ = 1;
};

} // namespace vosa::widgets
