#pragma once

#include "desktop/map/map_view.h"
#include "support/online_driver.h"

namespace vosa::test {

// The desktop's own map in place of the test host's plain one, so that the tour's pictures show the family map as a
// user sees it: the stand-in gateway's tiles, with the pins and circles that the app places. Its view lies over each
// frame that the driver draws, and its alarms keep to the driver's clock. The phone is where the stand-in says, as it
// is for the desktop.
//
//     TourMap map(driver); // before the driver starts the app
class TourMap {
public:
    explicit TourMap(OnlineDriver& driver);
    ~TourMap();

    // Waits, in real time, for the tiles of what the open map shows.
    void awaitTiles();

    // Holds a finger on the open map at that place until it counts as a long press.
    void longPress(host::LatLng position);

private:
    desktop::MapView& open() const;

    OnlineDriver& driver_;
    desktop::Scheduler scheduler_;
    desktop::ViewStack views_;
    desktop::TileStore tiles_;
    desktop::PositionSource position_;
    Weak<desktop::MapView> made_;
};

} // namespace vosa::test
