#include "widgets/containers/sprite.h"

#include "scene/image_ref.h"

#include <cmath>
#include <ranges>

namespace vosa::widgets {
namespace {

constexpr Duration kFrameTime = 35ms;

} // namespace

Sprite::Sprite(SpriteSheet source, const SpriteOptions& options)
    : Focusable("spritesheet " + source.name, {source.spritewidth, source.spriteheight}), sheet(std::move(source)),
      loop_(options.loop) {
    const int skipped = std::max(options.first, 1) - 1;
    const int wanted = std::max(options.count.value_or(static_cast<int>(sheet.frames.size())), 0);
    for (const auto& image : sheet.frames | std::views::drop(skipped) | std::views::take(wanted)) {
        const auto& frame = frames_.emplace_back(add<scene::ImageRef>(*image));
        frame->visible = frame->active = false;
    }
    step = [this] { showCurrentFrame(); };
    if (loop_)
        restart();
}

Sprite::Sprite(const std::string& name, int columns, int rows, const SpriteOptions& options)
    : Sprite(SpriteSheet::newSheet(name, columns, rows), options) {}

void Sprite::start() {
    if (anim.isPaused())
        anim.resume();
    else
        restart();
}

void Sprite::restart() {
    if (frames_.empty())
        return;
    const auto count = static_cast<double>(frames_.size());
    const auto finished = [this] {
        if (loop_)
            restart();
    };
    anim.stop();
    frametimervalue = 1;
    anim.animate({scene::to(*this, frametimervalue, count + 1)}, {.time = kFrameTime * count, .onComplete = finished});
}

void Sprite::unload() {
    anim.stop();
    Focusable::unload();
}

void Sprite::showCurrentFrame() {
    if (frames_.empty())
        return;
    frames_[frame_]->visible = false;
    const double current = std::floor(frametimervalue);
    if (current >= 1 && current <= static_cast<double>(frames_.size())) {
        frame_ = static_cast<std::size_t>(current) - 1;
        frames_[frame_]->visible = true;
    }
}

} // namespace vosa::widgets
