#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace vosa::host {

// Carries work from any thread to the app thread. The host runs it between events and draws one frame afterwards, so
// that nothing which has arrived waits for the next touch.
class EventQueue {
public:
    using Task = std::function<void()>;

    // `wake` ends the host's wait for events. It is called on the posting thread.
    explicit EventQueue(std::function<void()> wake = [] {}) : wake_(std::move(wake)) {}

    void post(Task task);

    // Asks for that one frame alone, for a worker whose result is picked up by a step.
    void wake() {
        post([] {});
    }

    // Runs what was posted before the call, and tells whether there was anything.
    bool run();

private:
    std::function<void()> wake_;
    std::mutex mutex_;
    std::vector<Task> tasks_;
};

} // namespace vosa::host
