#include "host/event_queue.h"

namespace vosa::host {

void EventQueue::post(Task task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_();
}

bool EventQueue::run() {
    std::vector<Task> due;
    {
        const std::lock_guard lock(mutex_);
        due.swap(tasks_);
    }
    for (const Task& task : due)
        task();
    return !due.empty();
}

} // namespace vosa::host
