#pragma once

#include "desktop/views/painter.h"

namespace vosa::desktop {

// What a tapped marker says.
struct InfoWindow {
    struct Fact {
        std::string caption;
        std::string value;

        bool operator==(const Fact&) const = default;
    };

    // The title "Custominfo" makes the snippet a JSON object of texts. With no title there is no window.
    static std::optional<InfoWindow> of(const std::string& title, const std::string& snippet);

    // Points at the marker from above, or from below where there is no room, and stays within the map.
    void paint(Painter& painter, Rect marker, Size map) const;

    std::string heading;
    std::string subheading;
    std::vector<Fact> facts;

    bool operator==(const InfoWindow&) const = default;
};

} // namespace vosa::desktop
