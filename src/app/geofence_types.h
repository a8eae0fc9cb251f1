#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace vosa::app {

// The kinds of place, in the order in which their pictures are numbered.
inline constexpr std::array<std::string_view, 6> kGeofenceTypes{"home",     "school", "shop",
                                                                "training", "other",  "other2"};

// From 1.
inline std::optional<int> geofenceIconNumber(std::string_view type) {
    const auto found = std::ranges::find(kGeofenceTypes, type);
    if (found == kGeofenceTypes.end())
        return std::nullopt;
    return static_cast<int>(found - kGeofenceTypes.begin()) + 1;
}

} // namespace vosa::app
