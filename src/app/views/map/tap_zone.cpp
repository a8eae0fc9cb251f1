/*
 * Watches a press until its release: moving more than five units from the start makes it a drag,
 * and otherwise the release counts as a tap if it lies beyond the form's limit.
 */
#include "app/views/map/tap_zone.h"

#include "app/views/map/map_form.h"

#include <cmath>

namespace vosa::app {
namespace {

constexpr double kLongestTap = 5;

} // namespace

TapZone::TapZone() : Node("maptouch") {
    relativePress = [this](Point point) {
        isDrag_ = false;
        start_ = point.y > screenTop() + mapForm().dragsBelow ? Maybe<Point>(point) : std::nullopt;
    };
    relativeDrag = [this](Point point) { follow(point); };
    relativeRelease = [this](Point point) { finish(point); };
}

void TapZone::follow(Point point) {
    // Coming back to the start does not undo a drag.
    if (start_ && std::hypot(point.x - start_->x, point.y - start_->y) > kLongestTap)
        isDrag_ = true;
    dragged();
}

void TapZone::finish(Point point) {
    start_.reset();
    if (!std::exchange(isDrag_, false) && point.y > screenTop() + mapForm().tapsBelow)
        tapped();
}

} // namespace vosa::app
