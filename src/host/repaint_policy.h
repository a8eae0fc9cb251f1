#pragma once

#include "base/time.h"

#include <optional>

namespace vosa::host {

class SysFunctions;

// Rendering on demand: a request switches the host's frames on, and they stop once none has come for a while.
class RepaintPolicy {
public:
    // With no idle time, frames go on for good.
    RepaintPolicy(SysFunctions& sys, std::optional<Milliseconds> idleTime);

    void requestRepaint();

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
    Timestamp lastRequest_;
};

} // namespace vosa::host
