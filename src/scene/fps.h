#pragma once

#include "base/time.h"

namespace vosa::scene {

// Logs the frame rate once in a hundred frames.
class Fps {
public:
    // Counts one frame, and gives the rate that was last logged.
    double updateFps();

private:
    int count_ = 0;
    Timestamp lastReport_;
    double rate_ = 0;
};

} // namespace vosa::scene
