#pragma once

#include <chrono>
#include <ctime>

namespace vosa::test {

// The time that the calling thread has spent on a processor, which the machine's load does not stretch.
inline std::chrono::nanoseconds processorTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace vosa::test
