#pragma once

#include "host/analytics.h"
#include "host/sys.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>

namespace vosa::desktop {

// Keeps the usage reports on this machine, one JSON object a line. A file that has grown to its cap becomes "NAME.old",
// in place of the one before.
class AnalyticsFile final : public host::AnalyticsFunctions {
public:
    AnalyticsFile(std::filesystem::path file, const host::SysFunctions& clock, std::size_t cap = 256 << 10)
        : file_(std::move(file)), clock_(clock), cap_(cap) {}

    void createTracker(std::string_view trackerId) override { trackerId_ = trackerId; }
    void sendAppView(std::string_view screen) override;
    void sendTiming(std::string_view category, Duration time, std::string_view name, std::string_view label) override;
    void sendEvent(std::string_view category, std::string_view action, std::string_view label, double value) override;

private:
    void append(nlohmann::ordered_json report);

    std::filesystem::path file_;
    const host::SysFunctions& clock_;
    std::size_t cap_;
    std::string trackerId_;
};

} // namespace vosa::desktop
