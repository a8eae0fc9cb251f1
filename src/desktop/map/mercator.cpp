/*
 * Converts between latitude and longitude, a world square whose sides run from 0 to 1 with y
 * growing southwards, and points in a view. A Viewport ties the last two together: its centre in
 * the world shows at its focus in the view, scaled by its zoom. Panning, zooming and fitting
 * change just these values, and horizontal differences go the shorter way round the globe.
 */
#include "desktop/map/mercator.h"

#include <numbers>

namespace vosa::desktop {
namespace {

using std::numbers::pi;

constexpr double kEquator = 40'075'016.686;
constexpr double kFarthestLatitude = 85.05112878;
constexpr double kStreetZoom = 16;
constexpr double kClosestFit = 18;
constexpr double kFitStep = 0.25; // coarse enough that a walking marker does not change the zoom at every fit

double radians(double degrees) {
    return degrees * pi / 180;
}

double squaredSine(double angle) {
    return std::sin(angle) * std::sin(angle);
}

// The shorter way round, from -0.5 to 0.5.
double eastwards(double from, double to) {
    // From 0.95 to 0.05 is 0.1 and not -0.9.
    return std::remainder(to - from, 1.0);
}

} // namespace

Point project(host::LatLng position) {
    // The clamp keeps the tangent finite at the poles and y between 0 and 1.
    const double latitude = radians(std::clamp(position.latitude, -kFarthestLatitude, kFarthestLatitude));
    return {position.longitude / 360 + 0.5, 0.5 - std::asinh(std::tan(latitude)) / (2 * pi)};
}

host::LatLng unproject(Point world) {
    return {std::atan(std::sinh((0.5 - world.y) * 2 * pi)) * 180 / pi, eastwards(0.5, world.x) * 360};
}

double metresBetween(host::LatLng from, host::LatLng to) {
    const double haversine = squaredSine(radians(to.latitude - from.latitude) / 2) +
                             std::cos(radians(from.latitude)) * std::cos(radians(to.latitude)) *
                                 squaredSine(radians(to.longitude - from.longitude) / 2);
    // Rounding can push the value just above 1 for opposite points, where asin would give NaN.
    return kEquator / pi * std::asin(std::sqrt(std::min(haversine, 1.0)));
}

double Viewport::worldSize() const {
    return kTileSize * std::exp2(zoom);
}

double Viewport::unitsPerMetre(double latitude) const {
    // Mercator stretches with latitude: a metre at 60 degrees takes twice the units it does at the
    // equator.
    return worldSize() / (kEquator * std::cos(radians(std::clamp(latitude, -kFarthestLatitude, kFarthestLatitude))));
}

Point Viewport::toView(host::LatLng position) const {
    const Point world = project(position);
    // Of the world's repeated copies this takes the one nearest the centre, so with the centre at
    // 179 degrees, -179 lies just to the right.
    return focus + Point{eastwards(centre.x, world.x), world.y - centre.y} * worldSize();
}

host::LatLng Viewport::toPosition(Point point) const {
    return unproject(centre + (point - focus) * (1 / worldSize()));
}

void Viewport::panBy(Point distance) {
    // Content follows the distance, so the centre goes the other way. x wraps round, while y stops
    // at the edges.
    centre = centre - distance * (1 / worldSize());
    centre = {centre.x - std::floor(centre.x), std::clamp(centre.y, 0.0, 1.0)};
}

void Viewport::zoomAround(Point fixed, double level) {
    // Brings the fixed point to the focus, scales there, and moves it back by the same distance at
    // the new scale.
    panBy(focus - fixed);
    zoom = std::clamp(level, kLeastZoom, kMostZoom);
    panBy(fixed - focus);
}

void Viewport::fit(std::span<const host::LatLng> positions, Size room) {
    if (positions.empty())
        return;
    const Point first = project(positions.front());
    Point least = first;
    Point most = first;
    for (const host::LatLng position : positions) {
        // Measuring from the first position keeps a group across the 180 degree line together: 179
        // and -179 are 2 degrees apart, not 358.
        const Point world{first.x + eastwards(first.x, project(position).x), project(position).y};
        least = {std::min(least.x, world.x), std::min(least.y, world.y)};
        most = {std::max(most.x, world.x), std::max(most.y, world.y)};
    }
    centre = (least + most) * 0.5;

    const Point extent = most - least;
    const double share = std::max(extent.x / std::max(room.width, 1.0), extent.y / std::max(room.height, 1.0));
    // The zoom at which the extent just fills the room, rounded down so that it still fits: 13.9
    // becomes 13.75.
    const double fitting = std::floor(-std::log2(share * kTileSize) / kFitStep) * kFitStep;
    // A share of 0 means a single spot, which would fit at any zoom, so a fixed one is used.
    zoom = share == 0 ? kStreetZoom : std::clamp(fitting, kLeastZoom, kClosestFit);
}

} // namespace vosa::desktop
