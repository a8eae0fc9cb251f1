/*
 * Makes the vertical carousel endless by shifting its whole state by one turn when the target
 * passes an end. The shift happens before the offset is eased in that frame.
 */
#include "widgets/containers/carousel_timepicker.h"

#include <cmath>

namespace vosa::widgets {
namespace {

constexpr int kRepeatedItems = 2;

} // namespace

CarouselTimepicker::CarouselTimepicker(std::string identifier, Size size)
    : CarouselVertical(std::move(identifier), size) {
    // The base constructor has already filled these two slots, and this replaces them; `focusdrag`
    // and `step` remain the base's.
    focus = [this](Point point) { grab(point, parentPosition); };
    defocus = [this] {
        moveto(selected());
        deactivate_focusable();
    };
}

bool CarouselTimepicker::keepTargetInRange(double milliseconds) {
    if (!wrap)
        return CarouselVertical::keepTargetInRange(milliseconds);

    auto& target = instance->targetposition.y;
    if (range().limit(target) == target)
        return true;
    if (singleTouch)
        return false;

    // With 12 items of 100 the range is -1100 to 0 and the period 1000, so a target of 20 becomes
    // -980. Target, position and press offset must shift alike, or the wheel would visibly run
    // back or the drag would lose its finger.
    const double period = contentsize.height - kRepeatedItems * itemsize;
    const double jump = target > 0 ? -period : period;
    target += jump;
    instance->position.y += jump;
    instance->pressOffset.y += jump;
    return true;
}

double CarouselTimepicker::distanceOf(double itemposition) const {
    const double distance = CarouselVertical::distanceOf(itemposition);
    if (wrap && std::abs(distance) > itemCount() - 1)
        return distance - std::copysign(itemCount() / 2.0, distance);
    return distance;
}

} // namespace vosa::widgets
