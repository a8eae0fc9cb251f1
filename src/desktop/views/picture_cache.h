#pragma once

#include "base/callback.h"
#include "base/lifetime.h"
#include "desktop/graphics/cairo_bitmap.h"
#include "desktop/window/scheduler.h"
#include "host/event_queue.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <set>
#include <thread>

namespace vosa::desktop {

// Pictures by name, such as thumbnails or map tiles, loaded on worker threads as a view comes to need them. It keeps
// those that were used last.
class PictureCache : private Lifetime {
public:
    // Runs on several workers at once.
    using Loader = std::function<std::optional<host::Bitmap>(const std::string& name, const std::stop_token&)>;

    PictureCache(host::EventQueue& events, const Scheduler& clock, const Loader& load);

    // What the view needs now, most urgent first. Whatever else has not been started is dropped.
    void want(const std::vector<std::string>& names);

    // Null while it is not here.
    cairo_surface_t* find(const std::string& name);
    bool hasFailed(const std::string& name) const;
    bool isLoading() const;

    // A picture has come, or has failed to.
    Callback<void()> changed;

private:
    struct Entry {
        Surface picture;
        Clock::time_point stored;
        std::uint64_t lastUse = 0;
    };

    void work(const Loader& load, const std::stop_token& stop);
    void store(const std::string& name, const std::optional<host::Bitmap>& picture);

    host::EventQueue& events_;
    const Scheduler& clock_;
    std::map<std::string, Entry> entries_;
    std::uint64_t uses_ = 0;
    std::size_t wanted_ = 0;

    mutable std::mutex mutex_; // for the two lists
    std::condition_variable_any queued_;
    std::deque<std::string> waiting_;
    std::set<std::string> started_;
    std::vector<std::jthread> workers_;
};

} // namespace vosa::desktop
