/*
 * Gathers tasks from posting threads and runs them in order, tracking the largest frame wish.
 */
#include "host/event_queue.h"

#include <algorithm>

namespace vosa::host {

void EventQueue::post(Task task, FrameWanted frame) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        wanted_ = std::max(wanted_, frame);
    }
    wake_();
}

FrameWanted EventQueue::run() {
    std::vector<Task> due;
    FrameWanted wanted = FrameWanted::none;
    {
        const std::lock_guard lock(mutex_);
        // Tasks run unlocked, so one may post; that waits for the next run.
        due.swap(tasks_);
        std::swap(wanted, wanted_);
    }
    for (const Task& task : due)
        task();
    return wanted;
}

} // namespace vosa::host
