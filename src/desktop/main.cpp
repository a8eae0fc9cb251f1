#include "app/programs.h"
#include "desktop/desktop_host.h"
#include "desktop/services/stderr_log.h"
#include "desktop/window/driver_cache.h"
#include "desktop/window/quit_signals.h"

#include <SDL.h>
#include <glib.h>

namespace {

using namespace vosa;

int sayFarewell(const desktop::Farewell& farewell) {
    if (farewell.status == 0)
        fmt::print("{}\n", farewell.text);
    else
        fmt::print(stderr, "vosa: {}\n", farewell.text);
    return farewell.status;
}

// Started from the desktop, the app has no terminal to say why it cannot start, so it says so in a window too, where
// there is a display to show one.
int sayInAWindow(const std::string& problem) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "V.OSA", problem.c_str(), nullptr);
    return sayFarewell({EXIT_FAILURE, problem});
}

} // namespace

int main(int argc, char** argv) {
    desktop::QuitSignals::block();
    const auto parsed = desktop::parseOptions(argc, argv);
    if (const auto* farewell = std::get_if<desktop::Farewell>(&parsed))
        return sayFarewell(*farewell);

    desktop::StderrLog log;
    desktop::DriverCache::place(std::filesystem::path(g_get_user_cache_dir()) / "vosa" / "gl");
    const auto desktop = desktop::DesktopHost::open(std::get<desktop::Options>(parsed), log);
    if (!desktop)
        return sayInAWindow(desktop.error());

    const desktop::QuitSignals signals;
    const auto program = app::startProgram(std::get<desktop::Options>(parsed).program, (*desktop)->handOver());
    if (!program)
        return EXIT_FAILURE;
    // The app has built its shaders, so the driver has opened its cache.
    desktop::DriverCache::reserve();
    try {
        (*desktop)->run();
    } catch (const std::exception& error) {
        return sayFarewell({EXIT_FAILURE, error.what()});
    }
}
