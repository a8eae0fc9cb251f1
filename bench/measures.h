#pragma once

#include "base/time.h"

#include <string_view>
#include <vector>

namespace vosa::bench {

// What a stretch of the benchmark cost: the processor time of the whole process, the driver's threads included, and
// the time on the wall.
struct Spent {
    Duration processor{};
    Duration wall{};
};

// Started when made.
class Stopwatch {
public:
    Stopwatch();

    Spent elapsed() const;

private:
    Duration processor_;
    std::chrono::steady_clock::time_point wall_;
};

// The largest resident size that the process has had, in megabytes.
double peakMegabytes();

// "list: 1000 frames, per frame 3.21 ms of processor time and 2.10 ms on the wall"
void printPerFrame(std::string_view name, int frames, const Spent& spent);

// The wall time of each frame of one action.
class FrameTimes {
public:
    void add(Duration frame) { frames_.push_back(frame); }

    // "open doings: 212 frames, median 4.10 ms, 99th percentile 9.83 ms, worst 15.20 ms", or a line saying that
    // there were none.
    void print(std::string_view action) const;

private:
    std::vector<Duration> frames_;
};

} // namespace vosa::bench
