#pragma once

#include "app/common.h"
#include "data/records/person.h"

namespace vosa::app {

// A member's last geofence crossings, each a row of icon, arrow and time, for the face of a card or a tab.
class GeoHistory final : public scene::Node {
public:
    // The rows start a little below `titleBottom`. Each is named after its entry's place in the stored history, so one
    // that is left out leaves a gap in the names, and none on the screen.
    GeoHistory(std::string identifier, const data::Person& person, double titleBottom);

private:
    void addRow(std::size_t number, const data::GeofenceEvent& event, const data::Geofence& fence, double y);
};

} // namespace vosa::app
