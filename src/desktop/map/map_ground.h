#pragma once

#include "desktop/map/mercator.h"
#include "desktop/map/tile_store.h"
#include "desktop/views/picture_cache.h"
#include "desktop/views/view_stack.h"

namespace vosa::desktop {

// What lies under a map's markers: its tiles, and where there are none a plain ground with a grid.
class MapGround {
public:
    MapGround(ViewStack& stack, const TileStore& store, Callback<void()> changed);

    // Starts loading the tiles of that view. Painting does so too.
    void prepare(const Viewport& viewport, Size size);
    bool isLoading() const { return tiles_ && tiles_->isLoading(); }

    void paint(Painter& painter, const Viewport& viewport, Size size);

    // The scale bar and the attribution, which go on top of all else.
    void paintLegend(Painter& painter, const Viewport& viewport, Rect area) const;

private:
    struct Tile {
        int zoom;
        int x;
        int y;
        Rect place;

        // Its own name, or that of the tile so many levels above it.
        std::string name(int above = 0) const;
    };

    std::vector<Tile> tilesOf(const Viewport& viewport, Size size) const;
    bool paintTile(Painter& painter, const Tile& tile);

    const ViewStack& stack_;
    std::string attribution_;
    std::optional<PictureCache> tiles_;
    bool showsTiles_ = false;
};

} // namespace vosa::desktop
