#include "data/net/worker_node.h"

#include "host/event_queue.h"

namespace vosa::data {
namespace {

constinit std::mutex busyMutex;
constinit int busyCount = 0;

} // namespace

int WorkerNode::busyWorkers() {
    const std::lock_guard lock(busyMutex);
    return busyCount;
}

WorkerNode::WorkerNode(std::string identifier, Frames frames, Afterwards afterwards)
    : Node(std::move(identifier)), frames_(frames), afterwards_(afterwards) {
    drawsNothing_ = true;
    step = [this] { poll(); };
}

void WorkerNode::start(Work work) {
    const std::lock_guard starting(busyMutex);
    thread_ = std::jthread([this, work = std::move(work), &events = host::services().events](std::stop_token stop) {
        finish_ = work(stop);
        finished_ = true;
        const std::lock_guard ending(busyMutex);
        events.wake();
        --busyCount;
    });
    ++busyCount;
}

void WorkerNode::poll() {
    if (!isWaiting())
        return;
    if (frames_ == Frames::whileWaiting)
        host::requestRepaint();
    if (!finished_)
        return;

    thread_.join();
    if (afterwards_ == Afterwards::removesItself)
        removeSelf();
    std::exchange(finish_, nullptr)();
    // The worker's wake asks only for a step, but what the result changes may not ask for a repaint by itself.
    if (frames_ != Frames::leftToResult)
        host::requestRepaint();
}

void WorkerNode::cancel() {
    stopWorker();
    removeSelf();
}

// An exchange breaks off at once, so this does not wait for the network.
void WorkerNode::stopWorker() {
    thread_ = {};
}

} // namespace vosa::data
