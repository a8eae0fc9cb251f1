#pragma once

#include <thread>

namespace vosa::desktop {

// Turns SIGINT and SIGTERM into a request to close the window, so that the app can save first.
class QuitSignals {
public:
    // Holds them back for the watcher. Threads inherit this, so it must come before any is started.
    static void block();

    QuitSignals();
    ~QuitSignals();

private:
    std::jthread watcher_;
};

} // namespace vosa::desktop
