#pragma once

#include "app/views/map/map_view.h"
#include "base/signal.h"
#include "data/net/https_request.h"
#include "host/timer.h"

namespace vosa::app {

// The map's iOS form. No frames are drawn while the host's view is up, so its timers are the host's own and it takes
// up its replies itself. Once it has been left, its map is gone for good.
class MapViewIos final : public MapView {
public:
    MapViewIos(const Context& context, Ref<data::Person> person);

    void enteredPage() override;
    void leftPage() override;
    void bypassEnded() override;
    void unload() override;

private:
    // Steps a request that no frame would.
    struct Poller {
        std::unique_ptr<host::Timer> timer;
        Weak<data::HttpsRequest> request;

        void stepRequest() const;
    };

    void placeCamera() override;
    void onMapReady() override;

    void followTouches();
    void buildHint();
    void rest();
    void showMapAndRest();
    void paused();
    void stopTimers();

    void refreshTick();
    void getFreshInfo();
    void watch(Poller& poller, Weak<data::HttpsRequest> request);
    void followFirstMove();

    std::unique_ptr<host::Timer> infoTimer_;
    Poller geofencePoller_, locationsPoller_;
    Connection locationChanged_;
    Maybe<host::LatLng> startPos_; // of the member on whom the map was centred
    bool onPage_ = false;
    bool activationFinished_ = false;
};

} // namespace vosa::app
