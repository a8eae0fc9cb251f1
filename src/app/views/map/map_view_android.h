#pragma once

#include "app/views/map/map_view.h"

namespace vosa::app {

// The map's Android form. Frames never stop under a host's view that changes by itself, and every refresh frames all
// the pins.
class MapViewAndroid final : public MapView {
public:
    MapViewAndroid(const Context& context, Ref<data::Person> person);

    void enteredPage() override;
    void leftPage() override;
    void bypassEnded() override;
    void pause() override;

private:
    void placeCamera() override;
    void onMapReady() override;

    void buildHint();
    void activated();
    void showMap();
    bool keepsDrawing() const;
    void pollAfter(Duration delay);
    void wakeForTimers();
    void getFreshInfo();

    // The hint shows the map itself, once it is out of the way.
    bool hintsAreOn() const { return hint_ && hint_->visible; }
    const char* analyticsView() const { return person_ ? "main.user.map" : "main.home.map"; }

    const std::shared_ptr<Node> refreshTimer_;
    std::unique_ptr<host::Timer> wake_;
    std::optional<scene::Animator::Moment> wakeAt_; // when `wake_` rings
    bool hasEntered_ = false;
    bool activationFinished_ = false;
};

} // namespace vosa::app
