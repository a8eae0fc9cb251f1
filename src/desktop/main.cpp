#include "app/programs.h"
#include "desktop/desktop_host.h"
#include "desktop/services/stderr_log.h"
#include "desktop/window/quit_signals.h"

namespace {

using namespace vosa;

int sayFarewell(const desktop::Farewell& farewell) {
    if (farewell.status == 0)
        fmt::print("{}\n", farewell.text);
    else
        fmt::print(stderr, "vosa: {}\n", farewell.text);
    return farewell.status;
}

} // namespace

int main(int argc, char** argv) {
    desktop::QuitSignals::block();
    const auto parsed = desktop::parseOptions(argc, argv);
    if (const auto* farewell = std::get_if<desktop::Farewell>(&parsed))
        return sayFarewell(*farewell);

    desktop::StderrLog log;
    const auto desktop = desktop::DesktopHost::open(std::get<desktop::Options>(parsed), log);
    if (!desktop)
        return sayFarewell({EXIT_FAILURE, desktop.error()});

    const desktop::QuitSignals signals;
    const auto program = app::startProgram(std::get<desktop::Options>(parsed).program, (*desktop)->handOver());
    if (!program)
        return EXIT_FAILURE;
    try {
        (*desktop)->run();
    } catch (const std::exception& error) {
        return sayFarewell({EXIT_FAILURE, error.what()});
    }
}
