#pragma once

#include "app/views/map/native_map.h"
#include "app/views/map/pin_pictures.h"
#include "app/views/map/sighting.h"
#include "data/records/person.h"

#include <span>

namespace vosa::app {

struct GeofencePin {
    std::string id;        // on the host's map; it changes whenever the pin is drawn anew
    data::Geofence data;   // its own copy, which no poll refreshes; with no `id` until the gateway has stored it
    bool inEditor = false; // no filter takes it off the map
    bool bare = false;     // drawn as the plain pin of a geofence that is being made

    host::LatLng position() const;
};

// What stands on the host's map: a pin and an accuracy circle for each member, and a pin for each geofence.
class Pins {
public:
    // Its pictures are drawn for the app's scale, and drawn again whenever that changes.
    explicit Pins(const NativeMap& map);

    // Brings the map in step with the members who are switched on, their positions and their geofences.
    void filterMarkers(std::span<const Id> activeDevices);

    // Null for a member's pin.
    Ref<GeofencePin> findGeofence(const std::string& markerId) const;

    // The bare pin of a geofence that is being created.
    Ref<GeofencePin> addNewGeofence(host::LatLng position);

    // With the type and the name that its data has now.
    void redraw(GeofencePin& pin);
    void remove(const GeofencePin& pin);

    // Undoes whatever has been changed in the pin's data.
    void redrawFromStore(GeofencePin& pin);

    // The gateway has stored the geofence of a new pin.
    void adopt(GeofencePin& pin, const data::Geofence& stored);

private:
    struct MemberPin {
        std::string id;
        Maybe<std::string> circle;
        Id member;
        Maybe<Timestamp> locatingTime; // what its warning tells
        bool warningShown = false;
    };

    void dropGeofencesOfNobody(std::span<const Id> activeDevices);
    void addMissingGeofences(std::span<const Id> activeDevices);
    void place(GeofencePin& pin, const PinPicture& picture, Point anchor);

    void updateMembers(std::span<const Id> activeDevices);
    bool follow(MemberPin& pin, data::Person& member);
    void addMissingMembers(std::span<const Id> activeDevices);
    void addMember(const data::Person& member, const Id& knownAs, const Sighting& sighting);
    std::string addCircle(const data::Person& member, const Sighting& sighting);

    std::string addMarker(const char* category, host::MarkerOptions options);
    void redrawAll();

    const PinPicture& memberPicture(const data::Person& member, Warning warning);

    const NativeMap& map_;
    List<GeofencePin> geofences_;
    std::vector<MemberPin> members_;
    int nextMarker_ = 0;
    std::vector<Id> activeDevices_; // as the last filter had them
    double drawnFor_ = 0;           // the width of the app's picture, in pixels, that the pictures were drawn for
    std::map<std::string, PinPicture> memberPictures_; // by all that they are drawn from
    Connection scaleChanged_;
};

} // namespace vosa::app
