#pragma once

#include "app/common.h"
#include "scene/focusable.h"

namespace vosa::app {

// One face of the map's header: a title bar, and below it a band for its controls. It takes no input while it is
// hidden, whatever is activated above it.
class HeaderSection : public scene::Focusable {
public:
    static constexpr double kTitleHeight = 24;
    static constexpr double kBandHeight = 90;
    static constexpr double kHeight = kTitleHeight + kBandHeight;

    void setShown(bool shown);

protected:
    static constexpr double kBandY = kTitleHeight / 2;
    static constexpr const char* kBandPicture = "map/map_input_bg.png";

    HeaderSection(std::string identifier, const std::string& title);
};

} // namespace vosa::app
