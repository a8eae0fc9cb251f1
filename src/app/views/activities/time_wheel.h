#pragma once

#include "app/common.h"
#include "widgets/containers/carousel_timepicker.h"

namespace vosa::app::activities {

// An endless wheel of the numbers from 0 up, in a ring. It takes no drag until `wake`, and then only one.
class TimeWheel final : public scene::Node {
public:
    static constexpr double kDigitSize = 72;

    struct Look {
        Color color = kGreen;
        Size area{screenWidth() / 2, screenHeight() / 2}; // where a drag goes on
        Maybe<double> movethreshold = 300;
    };

    TimeWheel(std::string identifier, int count, const Look& look);

    // The number that it rests on, or is heading for.
    int value() const { return wrapped(wheel->selected()); }

    // At once. A number beyond the last goes round.
    void setValue(int number) { wheel->moveto(wrapped(number), widgets::Arrival::instant); }

    void wake() { wheel->active = true; }

    // Rocks to and fro, to show that it turns. The wheel does not wrap round meanwhile, until `ended` lets it.
    void bounce(Callback<void()> ended);

    const std::shared_ptr<widgets::CarouselTimepicker> wheel;

private:
    int wrapped(int number) const { return (number % count_ + count_) % count_; }

    int count_;
};

} // namespace vosa::app::activities
