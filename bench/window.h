#pragma once

#include "desktop/window/gl_window.h"

namespace vosa::bench {

// Of the virtual phone in every benchmark.
inline constexpr PixelSize kScreen{480, 854};

// Frames drawn before the measuring starts, so that first uploads and compiles are not counted.
inline constexpr int kWarmUpFrames = 30;

// A window on the display, as the desktop host opens it, with no vertical sync. Throws if there is no display.
std::unique_ptr<desktop::GlWindow> openBenchWindow();

} // namespace vosa::bench
