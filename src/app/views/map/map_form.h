#pragma once

#include "app/common.h"
#include "host/maps.h"

namespace vosa::app {

// The figures in which the map's Android and iOS forms differ.
struct MapForm {
    host::LatLng defaultCentre;

    // On the pins, in the pixels of a screen 1080 wide.
    double initialsTop;
    double labelPadding;
    double labelGap;

    Color stepTitleColor;
    Duration faceSwitchTime; // when the editor sets the faces
    Duration buttonFadeIn;

    // From the top of the screen: where a press can begin a drag, and where a release can be a tap.
    double dragsBelow;
    double tapsBelow;
};

inline const MapForm& mapForm() {
    static constexpr MapForm kAndroid{.defaultCentre = {59.4350041, 24.7531252},
                                      .initialsTop = 20,
                                      .labelPadding = 6,
                                      .labelGap = 2,
                                      .stepTitleColor = rgb(0x00B38B),
                                      .faceSwitchTime = 200ms,
                                      .buttonFadeIn = 200ms,
                                      .dragsBelow = 100,
                                      .tapsBelow = 130};
    static constexpr MapForm kIos{.defaultCentre = {59.3727892, 24.777127},
                                  .initialsTop = 8,
                                  .labelPadding = 12,
                                  .labelGap = -2,
                                  .stepTitleColor = kGreen,
                                  .faceSwitchTime = 0ms,
                                  .buttonFadeIn = 0ms,
                                  .dragsBelow = 130,
                                  .tapsBelow = 100};
    return host::isIos() ? kIos : kAndroid;
}

} // namespace vosa::app
