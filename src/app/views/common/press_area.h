#pragma once

#include "app/common.h"
#include "scene/focusable.h"

namespace vosa::app {

// A rectangle that tells a tap from a long press. It draws nothing, and a press that another node takes is neither.
class PressArea final : public scene::Focusable {
public:
    static constexpr double kAnywhere = std::numeric_limits<double>::infinity();

    enum class Straying { forgiven, cancels }; // beyond the slop, by a finger that comes back
    enum class Leaving { cancels, releases };
    enum class HoldNoticed { onMove, inEveryFrame };

    struct Options {
        Size size;
        double slop = kAnywhere; // how far from its start a press still counts
        Duration longestTap = Duration::max();
        Duration holdTime = 500ms;
        Straying straying = Straying::forgiven;
        Leaving leaving = Leaving::cancels;
        HoldNoticed holdNoticed = HoldNoticed::onMove;
    };

    explicit PressArea(const Options& options);

    Callback<bool()> ignoresPress;
    Callback<void(Duration lasted)> tapped;
    Callback<bool()> held; // true ends the press; after false it is asked again

private:
    struct Press {
        Point point;
        Timestamp time;
    };

    void begin(Point point);
    void follow(Point point);
    void end(Point point);
    void checkHold();
    bool isNearStart(Point point) const;

    const Options options_;
    Maybe<Press> press_;
};

// Whether the rest of the present touch will go to other nodes only. A press itself reaches them all, covered or not.
bool isPointerElsewhere(const scene::Node& node);

} // namespace vosa::app
