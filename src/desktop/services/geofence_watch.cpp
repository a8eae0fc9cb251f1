/*
 * Tells when the phone crosses the edge of a fence, by comparing each fix with the side remembered
 * for every fence. Fences and sides are read from the file at construction, and each change ends
 * in save, which writes only when something differs from the last stored state.
 */
#include "desktop/services/geofence_watch.h"

#include "desktop/map/mercator.h"
#include "host/file_handle.h"

#include <nlohmann/json.hpp>

namespace vosa::desktop {

using nlohmann::json;

GeofenceWatch::GeofenceWatch(std::filesystem::path file) : file_(std::move(file)) {
    try {
        const json stored = json::parse(host::readFile(file_).value_or("{}"));
        for (const auto& [id, values] : stored.items()) {
            Fence& fence = fences_[id] = {values.at("latitude"), values.at("longitude"), values.at("radius")};
            if (values.contains("expires"))
                fence.expires = fromEpochMs(values["expires"]);
            if (values.contains("inside"))
                fence.inside = values["inside"].get<bool>();
        }
    } catch (const json::exception&) {
        // The app hands its fences over again when it next hears of them.
        fences_.clear();
    }
    saved_ = fences_;
}

void GeofenceWatch::add(std::span<const host::GeofenceEntry> entries, Timestamp now) {
    for (const host::GeofenceEntry& entry : entries) {
        Fence& fence = fences_[entry.id];
        // A moved or resized fence is built anew, which forgets the side. One handed over again
        // unchanged keeps it, so no crossing is lost or repeated.
        if (fence.latitude != entry.latitude || fence.longitude != entry.longitude || fence.radius != entry.radius)
            fence = {entry.latitude, entry.longitude, entry.radius};
        // An expiration of 60000 ms ends the fence a minute from now; an absent or negative one
        // means that it stays.
        fence.expires = entry.expiration >= 0ms ? std::optional(now + *entry.expiration) : std::nullopt;
    }
    save();
}

void GeofenceWatch::remove(const std::string& id) {
    fences_.erase(id);
    save();
}

void GeofenceWatch::clear() {
    fences_.clear();
    save();
}

std::vector<GeofenceWatch::Crossing> GeofenceWatch::follow(const host::Location& fix, double drift, Timestamp now) {
    std::erase_if(fences_, [&](const auto& entry) { return entry.second.expires && *entry.second.expires <= now; });

    std::vector<Crossing> crossings;
    for (auto& [id, fence] : fences_) {
        // Slack is given only to a fence known to be inside. With a radius of 100 m, an accuracy
        // of 30 and a drift of 50, the phone leaves beyond 130 m but enters at 100 m or less.
        const double slack = fence.inside == true ? std::min(fix.accuracy, drift) : 0;
        const bool inside =
            metresBetween({fix.latitude, fix.longitude}, {fence.latitude, fence.longitude}) <= fence.radius + slack;
        // Stores the new side and compares the old one with its opposite. An unknown side equals
        // neither, so the first fix reports nothing.
        if (std::exchange(fence.inside, inside) == !inside)
            crossings.push_back({id, inside});
    }
    // False sorts before true, so exits come before entries; within each, the order by id stays.
    std::ranges::stable_sort(crossings, {}, &Crossing::entry);
    save();
    return crossings;
}

void GeofenceWatch::save() {
    if (fences_ == saved_)
        return;
    json stored = json::object();
    for (const auto& [id, fence] : fences_) {
        json& values =
            stored[id] = {{"latitude", fence.latitude}, {"longitude", fence.longitude}, {"radius", fence.radius}};
        if (fence.expires)
            values["expires"] = toEpochMs(*fence.expires);
        if (fence.inside)
            values["inside"] = *fence.inside;
    }
    // After a failed write the saved state stays behind, so the next save tries again.
    if (host::replaceFile(file_, stored.dump(-1, ' ', false, json::error_handler_t::replace)))
        saved_ = fences_;
}

} // namespace vosa::desktop
