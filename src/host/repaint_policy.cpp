#include "host/repaint_policy.h"

#include "host/sys.h"

namespace vosa::host {

RepaintPolicy::RepaintPolicy(SysFunctions& sys, std::optional<Milliseconds> idleTime)
    : sys_(sys), idleTime_(idleTime), lastRequest_(sys.timestamp()) {
    setContinuousRendering(false);
}

void RepaintPolicy::requestRepaint() {
    wantFrame();
    ++requests_;
}

void RepaintPolicy::keepStepping() {
    if (!continuousRender_ && allowRender)
        setContinuousRendering(true);
    lastRequest_ = sys_.timestamp();
}

void RepaintPolicy::wantFrame() {
    keepStepping();
    requested_ = true;
}

void RepaintPolicy::frameDrawn() {
    if (continuousRender_ && allowRender && idleTime_ && sys_.timestamp() - lastRequest_ > *idleTime_) {
        log("Turning rendering off!");
        setContinuousRendering(false);
    }
}

void RepaintPolicy::setContinuousRendering(bool continuous) {
    sys_.setContinuousRendering(continuous);
    continuousRender_ = continuous;
}

} // namespace vosa::host
