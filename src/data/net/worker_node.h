#pragma once

#include "scene/node.h"

#include <atomic>
#include <functional>
#include <thread>

namespace vosa::data {

// A node whose work runs on a thread of its own, and whose result is taken up by its step, on the app thread. Once it
// is unloaded or cancelled, nothing is called back.
class WorkerNode : public scene::Node {
public:
    ~WorkerNode() override { stopWorker(); }

    // From the start until the result has been taken.
    bool isWaiting() const { return thread_.joinable(); }

    void cancel();
    void unload() override { stopWorker(); }

    // How many workers of all nodes are still at work. Each of the others has already asked for its frame.
    static int busyWorkers();

    // The frames that it asks for: with `whenFinished` the frame in which its result is taken is drawn, and with
    // `whileWaiting` every frame until then too; with `leftToResult` none is, but those that the result itself asks for
    // where it changes what is shown, so that a result that changes nothing draws nothing.
    enum class Frames { whenFinished, whileWaiting, leftToResult };

protected:
    enum class Afterwards { stays, removesItself };

    // The work shares nothing with the app thread: it captures copies, and gives back what is to run there.
    using Finish = std::function<void()>;
    using Work = std::function<Finish(const std::stop_token&)>;

    WorkerNode(std::string identifier, Frames frames, Afterwards afterwards);

    void start(Work work);

private:
    void poll();
    void stopWorker();

    Frames frames_;
    Afterwards afterwards_;
    Finish finish_; // the worker's until `finished_`
    std::atomic<bool> finished_ = false;
    std::jthread thread_;
};

} // namespace vosa::data
