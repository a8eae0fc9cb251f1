#pragma once

#include "host/bitmap.h"

#include <filesystem>
#include <stop_token>

namespace vosa::desktop {

// Where the map's raster tiles come from: a folder on the disk, and behind it a server. A tile's name is "z/x/y".
struct TileStore {
    // For a worker thread.
    std::optional<host::Bitmap> load(const std::string& tile, const std::stop_token& stop) const;

    // Removes the oldest tiles until the rest fit into so many bytes.
    void trimCache(std::uintmax_t capacity) const;

    std::string address; // with {z}, {x} and {y}; empty for a map with no tiles
    std::string attribution;
    std::filesystem::path cache;
    std::filesystem::path caBundle;
};

} // namespace vosa::desktop
