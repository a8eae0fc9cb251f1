#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace vosa::host {

// What an event asks of the frame after it, the most first: to be drawn whatever the scene asks for, or to be stepped
// only, for work whose result a step picks up, and which asks for a repaint there if it changes the screen.
enum class FrameWanted { none, stepped, drawn };

// Carries work from any thread to the app thread. The host runs it between events and then runs one frame, so that
// nothing which has arrived waits for the next touch.
class EventQueue {
public:
    using Task = std::function<void()>;

    // `wake` ends the host's wait for events. It is called on the posting thread.
    explicit EventQueue(std::function<void()> wake = [] {}) : wake_(std::move(wake)) {}

    void post(Task task, FrameWanted frame = FrameWanted::drawn);

    // Asks for that one frame alone, stepped, for a worker whose result is picked up by a step.
    void wake() {
        post([] {}, FrameWanted::stepped);
    }

    // Runs what was posted before the call, and tells the most that it asks of the next frame.
    FrameWanted run();

private:
    std::function<void()> wake_;
    std::mutex mutex_;
    std::vector<Task> tasks_;
    FrameWanted wanted_ = FrameWanted::none;
};

} // namespace vosa::host
