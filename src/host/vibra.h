#pragma once

#include "base/time.h"

namespace vosa::host {

// The phone's vibrator.
class Vibra {
public:
    virtual ~Vibra() = default;

    // Returns at once.
    virtual void vibrate(Milliseconds duration) = 0;
};

} // namespace vosa::host
