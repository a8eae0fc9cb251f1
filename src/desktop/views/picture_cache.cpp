#include "desktop/views/picture_cache.h"

namespace vosa::desktop {
namespace {

constexpr int kWorkers = 2;
constexpr std::size_t kSpareEntries = 96;
constexpr Milliseconds kRetryAfter = 8s;

} // namespace

PictureCache::PictureCache(host::EventQueue& events, const Scheduler& clock, const Loader& load)
    : events_(events), clock_(clock) {
    for (int i = 0; i < kWorkers; ++i)
        workers_.emplace_back([this, load](const std::stop_token& stop) { work(load, stop); });
}

void PictureCache::want(const std::vector<std::string>& names) {
    wanted_ = names.size();
    const std::lock_guard lock(mutex_);
    waiting_.clear();
    for (const std::string& name : names) {
        const bool failedLately = hasFailed(name) && clock_.now() - entries_[name].stored < kRetryAfter;
        if (!find(name) && !failedLately && !started_.contains(name) && std::ranges::count(waiting_, name) == 0)
            waiting_.push_back(name);
    }
    queued_.notify_all();
}

cairo_surface_t* PictureCache::find(const std::string& name) {
    const auto entry = entries_.find(name);
    if (entry == entries_.end())
        return nullptr;
    entry->second.lastUse = ++uses_;
    return entry->second.picture.get();
}

bool PictureCache::hasFailed(const std::string& name) const {
    return entries_.contains(name) && !entries_.at(name).picture;
}

bool PictureCache::isLoading() const {
    const std::lock_guard lock(mutex_);
    return !waiting_.empty() || !started_.empty();
}

void PictureCache::work(const Loader& load, const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (queued_.wait(lock, stop, [this] { return !waiting_.empty(); }) && !stop.stop_requested()) {
        const std::string name = waiting_.front();
        waiting_.pop_front();
        started_.insert(name);
        lock.unlock();
        events_.post(guarded([this, name, picture = load(name, stop)] { store(name, picture); }));
        lock.lock();
    }
}

void PictureCache::store(const std::string& name, const std::optional<host::Bitmap>& picture) {
    entries_[name] = {picture ? toSurface(*picture) : nullptr, clock_.now(), ++uses_};
    if (entries_.size() > wanted_ + kSpareEntries)
        entries_.erase(std::ranges::min_element(entries_, {}, [](const auto& entry) { return entry.second.lastUse; }));
    {
        const std::lock_guard lock(mutex_);
        started_.erase(name);
    }
    changed();
}

} // namespace vosa::desktop
