#pragma once

#include "desktop/services/report_planner.h"

#include <condition_variable>
#include <thread>

namespace vosa::desktop {

// The one background service of the process: a thread that posts what its planner wants posted. Stopping and starting
// it only flips a switch, which the app does at every pause.
class BackgroundService {
public:
    struct Settings {
        ReportPlanner::Gauges gauges;
        std::filesystem::path fenceFile;
        std::filesystem::path caBundle;
    };

    BackgroundService(Settings settings, host::EventQueue& events, host::LoBridgeFunctions& log);

    std::unique_ptr<host::BGService> newHandle();

    // The app has asked for location services while there is no fix.
    Callback<void(const host::LocationServiceTexts&)> locationMissing;

private:
    class Handle;

    void change(const std::function<void()>& edit);
    void work(const std::stop_token& stop);

    Settings settings_;
    host::EventQueue& events_;
    host::LoBridgeFunctions& log_;

    std::mutex mutex_; // for all below
    std::condition_variable_any wake_;
    bool changed_ = false;
    bool running_ = false;
    bool configured_ = false;
    bool logging_ = false;
    ReportPlanner planner_;
    std::jthread worker_;
};

} // namespace vosa::desktop
