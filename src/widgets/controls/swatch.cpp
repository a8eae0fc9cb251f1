#include "widgets/controls/swatch.h"

namespace vosa::widgets {
namespace {

constexpr Size kCircleSize{50, 50};
constexpr double kMarkDrop = 2;
constexpr Duration kFadeTime = 150ms;

} // namespace

Swatch::Swatch(Color color, Marks marks)
    : Node("swatch", {kSize, kSize}), circle(add<scene::Circle>("color", kCircleSize, color)),
      selection_(addMark(marks == Marks::dark ? "icons/tick_b.png" : "icons/tick_w.png")),
      takencross_(addMark(marks == Marks::dark ? "icons/taken_b.png" : "icons/taken_w.png")) {}

std::shared_ptr<scene::Image> Swatch::addMark(const char* asset) {
    auto mark = add<scene::Image>(asset);
    mark->position.y = kMarkDrop;
    mark->alpha = 0;
    return mark;
}

void Swatch::select() {
    selected_ = true;
    selection_->anim.stop();
    selection_->visible = true;
    selection_->anim.animate({to(selection_->alpha, 1)}, {.time = kFadeTime});
}

void Swatch::deSelect() {
    selected_ = false;
    scene::Image& tick = *selection_;
    tick.anim.stop();
    tick.anim.animate({to(tick.alpha, 0)}, {.time = kFadeTime, .onComplete = [&tick] { tick.visible = false; }});
}

void Swatch::taken() {
    deactivate();
    takencross_->alpha = 1;
    istaken_ = true;
}

void Swatch::notTaken() {
    activate();
    alpha = 1;
    takencross_->alpha = 0;
    istaken_ = false;
}

} // namespace vosa::widgets
