#include "app/views/common/press_area.h"

#include "scene/scene.h"

#include <cmath>

namespace vosa::app {

PressArea::PressArea(const Options& options) : Focusable("press area", options.size), options_(options) {
    focus = [this](Point point) { begin(point); };
    focusdrag = [this](Point point) { follow(point); };
    click = [this](Point point) { end(point); };
    defocus = [this](Point point) {
        if (options_.leaving == Leaving::releases)
            end(point);
        press_.reset();
    };
    pointerReset = [this] {
        press_.reset();
        focused = false;
    };
    postStep = [this] {
        if (!press_ || options_.holdNoticed != HoldNoticed::inEveryFrame)
            return;
        host::requestRepaint();
        checkHold();
    };
    postDeactivate = [this] { pointerReset(); };
}

void PressArea::begin(Point point) {
    press_.reset();
    if (!isPointerElsewhere(*this) && !ignoresPress())
        press_ = Press{point, host::timestamp()};
}

void PressArea::follow(Point point) {
    if (!press_)
        return;
    if (isNearStart(point))
        checkHold();
    else if (options_.straying == Straying::cancels)
        press_.reset();
}

void PressArea::end(Point point) {
    if (!press_ || !isNearStart(point))
        return;
    const Duration lasted = host::timestamp() - std::exchange(press_, std::nullopt)->time;
    if (lasted <= options_.longestTap)
        tapped(lasted);
}

void PressArea::checkHold() {
    if (host::timestamp() - press_->time > options_.holdTime && held())
        press_.reset();
}

bool PressArea::isNearStart(Point point) const {
    const Point moved = point - press_->point;
    return std::hypot(moved.x, moved.y) < options_.slop;
}

bool isPointerElsewhere(const scene::Node& node) {
    const scene::Node* holder = scene::pointerStealer();
    for (const scene::Node* above = &node; above; above = above->parent()) {
        if (above == holder)
            return false;
    }
    return holder != nullptr;
}

} // namespace vosa::app
