#pragma once

#include "base/instance.h"
#include "host/hand_over.h"
#include "host/layout.h"
#include "host/repaint_policy.h"
#include "host/sensors.h"
#include "host/sys.h"

namespace vosa::host {

// The host as a running app sees it: the hand-over, and the little state that lies right on top of it.
class Runtime : public Instance<Runtime> {
public:
    enum class Idling { afterIdleTime, never };

    explicit Runtime(const HandOver& handOver, Idling idling = Idling::afterIdleTime);

    // From here on nothing of the app thread reaches the host's log. The workers' lines still do.
    void silenceLog() { logSilenced_ = true; }
    bool logSilenced() const { return logSilenced_; }

    const HandOver services;
    Layout layout;
    RepaintPolicy repaint;
    SharedSensor sensors;

private:
    bool logSilenced_ = false;
};

// Short ways to what nearly every file needs. They are for the app thread.

inline const HandOver& services() {
    return Runtime::instance().services;
}
inline SysFunctions& sys() {
    return services().sys;
}
inline KeyboardFunctions& keyboard() {
    return services().keyboard;
}
inline Timestamp timestamp() {
    return sys().timestamp();
}
inline void requestRepaint() {
    Runtime::instance().repaint.requestRepaint();
}

inline Layout& layout() {
    return Runtime::instance().layout;
}
inline double screenWidth() {
    return layout().screenWidth;
}
inline double screenHeight() {
    return layout().screenHeight;
}

inline bool isIos() {
    return services().properties.os_name == OsName::ios;
}
inline bool inDevelopment() {
    return services().deployment.environment == Environment::development;
}
inline bool inStaging() {
    return services().deployment.environment == Environment::staging;
}
inline bool inLive() {
    return services().deployment.environment == Environment::live;
}

// For the many changes after which only the Android form asks for a frame.
inline void requestRepaintUnlessIos() {
    if (!isIos())
        requestRepaint();
}

} // namespace vosa::host
