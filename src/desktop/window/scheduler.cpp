#include "desktop/window/scheduler.h"

#include <algorithm>

namespace vosa::desktop {

std::optional<Clock::time_point> Scheduler::nextDue() const {
    return set_.empty() ? std::nullopt : std::optional(earliest()->due_);
}

host::FrameWanted Scheduler::runDue() {
    const Clock::time_point start = now();
    host::FrameWanted wanted = host::FrameWanted::none;
    while (!set_.empty() && earliest()->due_ <= start) {
        Alarm* alarm = earliest();
        alarm->cancel();
        wanted = std::max(wanted, alarm->ring_());
    }
    return wanted;
}

Alarm* Scheduler::earliest() const {
    return *std::ranges::min_element(set_, {}, &Alarm::due_);
}

void Alarm::set(Milliseconds delay) {
    cancel();
    // Never at once, or an alarm that sets itself would keep the loop from all else.
    due_ = scheduler_.now() + std::max(delay, 1ms);
    scheduler_.set_.push_back(this);
}

} // namespace vosa::desktop
