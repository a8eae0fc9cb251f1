#include "desktop/window/quit_signals.h"

#include <SDL.h>

#include <csignal>

namespace vosa::desktop {
namespace {

sigset_t endings() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

void watch(const std::stop_token& stop) {
    const sigset_t signals = endings();
    int received = 0;
    while (sigwait(&signals, &received) == 0 && !stop.stop_requested()) {
        SDL_Event quit{.type = SDL_QUIT};
        SDL_PushEvent(&quit);
    }
}

} // namespace

void QuitSignals::block() {
    const sigset_t signals = endings();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A server that hangs up is a failed request, and no reason to die.
    std::signal(SIGPIPE, SIG_IGN);
}

QuitSignals::QuitSignals() {
    block();
    watcher_ = std::jthread(watch);
}

QuitSignals::~QuitSignals() {
    watcher_.request_stop();
    // The watcher waits for this very signal, which ends its wait and lets it see the stop.
    pthread_kill(watcher_.native_handle(), SIGTERM); // NOLINT(bugprone-bad-signal-to-kill-thread)
}

} // namespace vosa::desktop
