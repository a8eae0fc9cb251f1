#pragma once

#include "desktop/views/picture_cache.h"

#include <filesystem>

namespace vosa::desktop {

// Where the map's raster tiles come from: a folder on the disk, and behind it a server. A tile's name is "z/x/y".
struct TileStore {
    // For one worker thread.
    PictureCache::Loader newLoader() const;

    // Removes the oldest tiles until the rest fit into so many bytes.
    void trimCache(std::uintmax_t capacity) const;

    std::string address; // with {z}, {x} and {y}; empty for a map with no tiles
    std::string attribution;
    std::filesystem::path cache;
    std::filesystem::path caBundle;
};

} // namespace vosa::desktop
