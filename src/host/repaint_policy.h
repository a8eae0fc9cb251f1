#pragma once

#include "base/time.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace vosa::host {

class SysFunctions;

// Rendering on demand: a request switches the host's frames on, and they stop once none has come for a while.
class RepaintPolicy {
public:
    // With no idle time, frames go on for good.
    RepaintPolicy(SysFunctions& sys, std::optional<Milliseconds> idleTime);

    // A change on the screen: frames go on for a while, and the next one is drawn.
    void requestRepaint();
    // For a part that is not yet up to date with a change: frames go on, to be drawn only if something asks, and
    // once it is, the next frame is drawn. Neither counts as a change of its own.
    void keepStepping();
    void wantFrame();

    // Whether a repaint has been asked for since the last call: a frame in which nothing has asked for one has nothing
    // new to show.
    bool takeRequest() { return std::exchange(requested_, false); }
    // How many repaints have been asked for, so that what draws only now and then can tell whether anything has.
    std::uint64_t requests() const { return requests_; }

    // Called after each frame, so that the last change is on the screen when rendering stops.
    void frameDrawn();

    bool continuousRender() const { return continuousRender_; }

    // For a screen that one of the host's own views covers.
    void setContinuousRendering(bool continuous);

    // While it is false, neither requests nor idling switch anything. The iOS map closes this gate.
    bool allowRender = true;

private:
    SysFunctions& sys_;
    std::optional<Milliseconds> idleTime_;
    bool continuousRender_ = false;
    bool requested_ = true;
    std::uint64_t requests_ = 0;
    Timestamp lastRequest_;
};

} // namespace vosa::host
