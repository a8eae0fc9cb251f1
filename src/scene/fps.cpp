/*
 * Measures the rate over 100 frame intervals: call 101 ends the block that call 1 began, and 2 s
 * between them give 50.
 */
#include "scene/fps.h"

#include "host/runtime.h"

namespace vosa::scene {
namespace {

constexpr int kFramesPerReport = 100;

} // namespace

double Fps::updateFps() {
    if (count_ == kFramesPerReport) {
        rate_ = kFramesPerReport * (1s / Duration(host::timestamp() - lastReport_));
        host::log("FPS: {:.14g}", rate_);
        count_ = 0;
    }
    if (count_++ == 0)
        lastReport_ = host::timestamp();
    return rate_;
}

} // namespace vosa::scene
