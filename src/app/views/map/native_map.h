#pragma once

#include "app/common.h"
#include "base/signal.h"
#include "host/maps.h"

namespace vosa::app {

// The host's map view, and the picture of it that stands in its place. The view covers whatever the scene draws below
// the header, so anything that is to appear there needs a snapshot first.
class NativeMap final : public scene::Node {
public:
    static constexpr double kHeaderHeight = 134;

    NativeMap();

    // Null once it has been cleaned up, and on a device that has no map.
    host::Maps* view() const { return view_.get(); }

    // Over all of the screen below the header, then and whenever the layout changes, as a window's does.
    void setFWBounds();
    void setLocation(host::LatLng centre);

    // A snapshot that is still on its way then no longer takes the view's place.
    void showView();
    void hideView();

    // Asks for a snapshot. When it has come the view is hidden, and `postRenderFunction` runs.
    void render(Callback<void()> postRenderFunction = {});
    void cleanup();

    // Keeps the view away for as long as one of the app's dialogs is up. Every frame does this.
    void giveWayToDialogs();

    // On iOS the scene rests while the view is up, so whatever moves must switch the frames on and off itself.
    void startFrames() const;
    void stopFrames() const;

    void unload() override;

    bool mapRendered = false; // a snapshot has been taken since the view was last shown
    Callback<bool()> dimsSnapshot;

private:
    void onRenderFinished();
    void laySnapshot();
    void updateView();

    std::unique_ptr<host::Maps> view_;
    Rect bounds_; // in pixels
    std::shared_ptr<Node> snapshot_;
    Callback<void()> postRenderFunction_;
    bool viewWanted_ = false;
    bool snapshotWanted_ = false;
    bool givingWay_ = false;
    Connection layoutChanged_;
};

} // namespace vosa::app
