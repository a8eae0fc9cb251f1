#pragma once

#include "host/bgservice.h"
#include "host/location.h"

#include <filesystem>
#include <map>

namespace vosa::desktop {

// The geofences that the background service watches, and on which side of each the phone was last seen. Both are kept
// in a file, so that a crossing made while the app was closed is noticed once. Its owner does the locking.
class GeofenceWatch {
public:
    struct Crossing {
        std::string id;
        bool entry = false;

        bool operator==(const Crossing&) const = default;
    };

    explicit GeofenceWatch(std::filesystem::path file);

    void add(std::span<const host::GeofenceEntry> entries, Timestamp now);
    void remove(const std::string& id);
    void clear();

    // The first fix after a fence is added or moved only tells the side. To leave, a fix must be outside by its own
    // accuracy, up to `drift` metres, so that one which wobbles on the edge makes no stream of crossings.
    std::vector<Crossing> follow(const host::Location& fix, double drift, Timestamp now);

private:
    struct Fence {
        double latitude = 0;
        double longitude = 0;
        double radius = 0;
        std::optional<Timestamp> expires;
        std::optional<bool> inside;

        bool operator==(const Fence&) const = default;
    };

    void save();

    std::filesystem::path file_;
    std::map<std::string, Fence> fences_;
    std::map<std::string, Fence> saved_;
};

} // namespace vosa::desktop
