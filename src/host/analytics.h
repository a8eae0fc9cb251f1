#pragma once

#include "base/time.h"

#include <string_view>

namespace vosa::host {

// Usage reports: which screen the user sees, what they did, and how long a fetch took.
class AnalyticsFunctions {
public:
    virtual ~AnalyticsFunctions() = default;

    virtual void createTracker(std::string_view trackerId) = 0;
    virtual void sendAppView(std::string_view screen) = 0;
    virtual void sendTiming(std::string_view category, Duration time, std::string_view name,
                            std::string_view label) = 0;
    virtual void sendEvent(std::string_view category, std::string_view action, std::string_view label,
                           double value = 0) = 0;
};

AnalyticsFunctions& analytics();

} // namespace vosa::host
