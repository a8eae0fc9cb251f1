/*
 * Opens the benchmarks' window and throws unless it has exactly the size of kScreen.
 */
#include "bench/window.h"

#include <stdexcept>

namespace vosa::bench {

std::unique_ptr<desktop::GlWindow> openBenchWindow() {
    auto window = desktop::GlWindow::open(kScreen, desktop::GlWindow::Sync::none);
    if (!window)
        throw std::runtime_error(window.error());
    // A smaller window has fewer pixels to fill, so its times would not compare.
    if ((*window)->size() != kScreen)
        throw std::runtime_error("The display has no room for the whole screen");
    return std::move(*window);
}

} // namespace vosa::bench
