#pragma once

#include "app/common.h"

namespace vosa::app {

// The ringer volume and the battery of a member's phone, as two icons side by side. An unknown level is full and faint.
class LevelStrip final : public scene::Node {
public:
    static constexpr double kHeight = 82;

    LevelStrip(Maybe<double> volumeLevel, Maybe<double> batteryLevel);

private:
    void addGauge(const char* icon, bool known, const std::string& caption, double x);
};

// For a level from 0 to 100.
const char* volumeIcon(double level);
const char* batteryIcon(double level);

} // namespace vosa::app
