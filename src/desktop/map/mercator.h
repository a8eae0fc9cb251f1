#pragma once

#include "base/geometry.h"
#include "host/maps.h"

#include <span>

namespace vosa::desktop {

// Web Mercator, with the whole world as the unit square and y pointing south.
Point project(host::LatLng position);
host::LatLng unproject(Point world);

double metresBetween(host::LatLng from, host::LatLng to);

// Which part of the world a map shows. Its points are in layout units from the map's top-left corner.
struct Viewport {
    static constexpr double kTileSize = 256;
    static constexpr double kLeastZoom = 2;
    static constexpr double kMostZoom = 20;

    double worldSize() const;
    double unitsPerMetre(double latitude) const;

    // Of the copies of the world that lie side by side, the nearest one.
    Point toView(host::LatLng position) const;
    host::LatLng toPosition(Point point) const;

    void panBy(Point distance);
    void zoomAround(Point fixed, double level);

    // Centres them about as close as still has them all within the room. One place alone gets a street's zoom.
    void fit(std::span<const host::LatLng> positions, Size room);

    Point centre = project({});
    double zoom = 12;
    Point focus; // where the centre is shown

    bool operator==(const Viewport&) const = default;
};

} // namespace vosa::desktop
