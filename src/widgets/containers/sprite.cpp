#include "widgets/containers/sprite.h"

#include "scene/image_ref.h"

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
    frametimervalue_ = 1;
    anim.animate({scene::to(*this, frametimervalue_, count + 1)}, {.time = kFrameTime * count, .onComplete = finished});
}

void Sprite::unload() {
    anim.stop();
    Focusable::unload();
}

void Sprite::showCurrentFrame() {
    const auto current = static_cast<std::size_t>(frametimervalue_) - 1;
    for (std::size_t i = 0; i < frames_.size(); ++i)
        frames_[i]->visible = i == current;
}

} // namespace vosa::widgets
