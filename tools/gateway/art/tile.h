#pragma once

#include <string>

namespace vosa::gateway {

// A tile of the Web Mercator grid.
struct TileAddress {
    int zoom = 0;
    int x = 0;
    int y = 0;

    bool exists() const;
};

// The town on that tile, as PNG. Safe on any thread.
std::string drawTile(const TileAddress& address);

} // namespace vosa::gateway
