#pragma once

#include "desktop/map/info_window.h"
#include "desktop/map/mercator.h"

namespace vosa::desktop {

class ViewStack;

// A marker on the map, with its own copy of its icon, whose pixels are those of the app's picture when it was given.
// From then on the icon keeps its size in layout units, and so follows a window that is resized. Without one it is a
// plain pin.
class MapMarker {
public:
    // All that its picture is made of, but for its id and its window: a marker that is taken away and given again just
    // as it was looks the same.
    struct Look {
        host::LatLng position;
        Point anchor;
        Size size;
        double rotation = 0;
        double alpha = 1;
        std::size_t icon = 0; // a digest of its pixels

        bool operator==(const Look&) const = default;
    };

    MapMarker(std::string markerId, const host::MarkerOptions& given, const ViewStack& stack);

    Look look() const;

    // As it would lie with no rotation.
    Rect place(const Viewport& viewport) const;
    bool hit(const Viewport& viewport, Point point) const;
    void paint(Painter& painter, const Viewport& viewport) const;

    std::string id;
    host::MarkerOptions options;
    std::optional<InfoWindow> info;

private:
    Surface icon_;
    std::size_t iconDigest_ = 0;
    Size size_;
    const ViewStack* stack_;
};

} // namespace vosa::desktop
