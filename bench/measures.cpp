/*
 * Reads the process's resource usage and the steady clock, and prints the benchmarks' figures. A
 * Stopwatch keeps the readings from its making and elapsed subtracts them from new ones, so it can
 * be asked more than once.
 */
#include "bench/measures.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace vosa::bench {
namespace {

// Linux gives ru_maxrss in kilobytes.
constexpr double kKilobytesInMegabyte = 1024;

Duration toDuration(const timeval& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::microseconds(time.tv_usec);
}

Duration processorTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return toDuration(usage.ru_utime) + toDuration(usage.ru_stime);
}

// The nearest rank: the smallest frame time that at least this share of the frames do not exceed.
Duration percentile(const std::vector<Duration>& sorted, double share) {
    // For 212 frames and a share of 0.99, 209.88 rounds up to rank 210, which is index 209. The
    // clamp keeps the rank within the list, which must not be empty.
    const auto rank = static_cast<std::size_t>(std::ceil(share * double(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

Stopwatch::Stopwatch() : processor_(processorTime()), wall_(std::chrono::steady_clock::now()) {}

Spent Stopwatch::elapsed() const {
    return {processorTime() - processor_, std::chrono::steady_clock::now() - wall_};
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / kKilobytesInMegabyte;
}

void printPerFrame(std::string_view name, int frames, const Spent& spent) {
    fmt::print("{}: {} frames, per frame {:.3f} ms of processor time and {:.3f} ms on the wall\n", name, frames,
               spent.processor.count() / frames, spent.wall.count() / frames);
}

void FrameTimes::print(std::string_view action) const {
    if (frames_.empty()) {
        fmt::print("{}: no frames\n", action);
        return;
    }
    // A copy is sorted, so the frames stay in the order in which they were added.
    std::vector<Duration> sorted = frames_;
    std::ranges::sort(sorted);
    fmt::print("{}: {} frames, median {:.2f} ms, 99th percentile {:.2f} ms, worst {:.2f} ms\n", action, sorted.size(),
               percentile(sorted, 0.5).count(), percentile(sorted, 0.99).count(), sorted.back().count());
}

} // namespace vosa::bench
