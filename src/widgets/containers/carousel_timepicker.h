#pragma once

#include "widgets/containers/carousel_vertical.h"

namespace vosa::widgets {

// The wheel of a time picker: a vertical carousel that can turn endlessly, best with
// `transitions::vertical::timepicker`. It neither takes the pointer nor minds who has it, so its owner keeps it
// inactive until a press is meant for it.
class CarouselTimepicker : public CarouselVertical {
public:
    explicit CarouselTimepicker(std::string identifier, Size size = scene::screenSize());

    // Past either end the wheel jumps by all its items but two. For no seam to show, the last two repeat the first two.
    bool wrap = false;

    bool singleTouch = false;  // holds off the jump: past an end the wheel stands still
    double parentPosition = 0; // added to the y of a press

    Callback<void()> deactivate_focusable; // after every release and pointer reset

protected:
    bool claimGesture() override { return true; }
    bool keepTargetInRange(double milliseconds) override;
    double distanceOf(double itemposition) const override;
};

} // namespace vosa::widgets
