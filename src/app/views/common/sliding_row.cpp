#include "app/views/common/sliding_row.h"

namespace vosa::app {
namespace {

constexpr Duration kSettleTime = 100ms;
constexpr double kLag = 1.1;

} // namespace

SlidingRow::SlidingRow(const Options& options)
    : Focusable("swipeable", {screenWidth() + options.extraWidth, options.height}),
      box(add<Node>("delBox", Size{options.boxWidth, options.height})), follow_(options.follow) {
    box->setLeft(screenRight());
    setOpen(false);

    focus = [this](Point point) { hold_ = point.x; };
    focusdrag = [this](Point point) { followFinger(point.x); };
    defocus = [this] {
        if (focused)
            settle();
    };
    postActivate = [this] { setOpen(open_); };
}

void SlidingRow::shut() {
    anim.stop();
    position.x = 0;
    setOpen(false);
}

void SlidingRow::followFinger(double fingerX) {
    if (locked())
        return;
    anim.stop();
    const double wanted = x() + (fingerX - hold_) / (follow_ == Follow::lagging ? kLag : 1);
    position.x = std::clamp(wanted, -box->width(), 0.0);
    if (follow_ != Follow::exactly)
        hold_ += wanted - x();
}

void SlidingRow::settle() {
    setOpen(x() <= -box->width() / 2);
    const double rest = open_ ? -box->width() : 0;
    if (x() != rest)
        anim.animate({to(position.x, rest)}, {.time = kSettleTime, .ease = inOutQuad});
}

void SlidingRow::setOpen(bool open) {
    open_ = open;
    box->active = open;
}

} // namespace vosa::app
