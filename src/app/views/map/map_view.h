#pragma once

#include "app/screen.h"
#include "app/views/map/geofence_editor.h"
#include "app/views/map/tap_zone.h"
#include "widgets/dialogs/hint.h"

namespace vosa::app {

// The family map: the members' positions and their geofences on the host's map, under a row of faces that chooses
// whose are shown. It is put together here; when it polls and when the host's view is up is for each form to say.
class MapView : public Screen {
protected:
    // Which of one poll's two replies have come.
    struct Replies {
        bool positions = false;
        bool geofences = false;
    };

    // With no person it is the map of the whole family.
    MapView(const Context& context, Ref<data::Person> person);

    // Centres the map for the first time.
    virtual void placeCamera() = 0;
    virtual void onMapReady();

    // The last thing that a form builds: the rights gate, or else the hint.
    bool addGate(std::string analyticsView);
    void addHint(Callback<void()> outOfTheWay);

    void filterMarkers();
    void replied(Replies& poll, bool Replies::*reply);

    // Whether none of the screen's own nodes needs the map's area.
    bool isAreaFree() const;

    // The person as one of the other members, or null.
    Ref<data::Person> otherMember() const;

    const Ref<data::Person> person_;
    const std::shared_ptr<NativeMap> map_;
    Pins pins_;
    const std::shared_ptr<MapHeader> header_;
    const std::shared_ptr<GeofenceEditor> editor_;
    const std::shared_ptr<TapZone> maptouch_;
    std::shared_ptr<Node> alert_;
    std::shared_ptr<widgets::Hint> hint_;
    bool hasLeft_ = false; // its page is no longer at full size
};

// The form for this platform.
std::shared_ptr<Screen> makeMapView(const Context& context);

} // namespace vosa::app
