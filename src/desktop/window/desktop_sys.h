#pragma once

#include "desktop/window/gl_window.h"
#include "host/sys.h"

#include <random>

namespace vosa::desktop {

// The process as a phone. What the app asks for is noted here, and the event loop acts on it.
class DesktopSys final : public host::SysFunctions {
public:
    DesktopSys(const GlWindow& window, bool restored) : window_(window), restored_(restored) {}

    Timestamp timestamp() const override { return std::chrono::floor<Milliseconds>(std::chrono::system_clock::now()); }
    double random() override { return generator_() / (std::mt19937::max() + 1.0); }

    void setContinuousRendering(bool continuous) override { continuousRendering = continuous; }
    void render() override { frameWanted = true; }
    void exit() override { exiting = true; }

    // The window is the whole screen, at the size that it could be given. It has no status bar and cannot be turned.
    PixelSize getScreenSize() const override { return window_.size(); }
    void setFullscreen(bool) override {}
    void setScreenOrientation(host::Orientation) override {}

    // Not applied: an ordinary process that has lowered its priority can never raise it again.
    void setPriority(int nice) override { priority = nice; }

    bool continuousRendering = false;
    bool frameWanted = true;
    bool exiting = false;
    int priority = 0;

private:
    bool loisRestored() const override { return restored_; }

    const GlWindow& window_;
    bool restored_;
    std::mt19937 generator_{std::random_device()()};
};

} // namespace vosa::desktop
