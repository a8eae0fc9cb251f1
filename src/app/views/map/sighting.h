#pragma once

#include "app/common.h"
#include "data/records/position.h"
#include "host/maps.h"

namespace vosa::app {

// Where a member was seen, and how far that can be trusted.
struct Sighting {
    // As the gateway reports one. The position may be null.
    static Sighting ofLocation(const Ref<data::Position>& location);

    // As this phone's own fix holds one.
    static Sighting ofFix(const data::Position& myloc);

    // Inexact, old, or only known from the mobile network: its pin carries a warning.
    bool isDoubtful(Timestamp now) const;

    // The JSON object from which the host fills that warning's window.
    std::string infoWindow(const Translations::Map::Warning& texts) const;

    // Devices report latitude 0 while they do not know where they are.
    bool isKnown() const { return position && position->latitude != 0; }

    Maybe<host::LatLng> position;
    Maybe<double> accuracy; // in metres
    Maybe<Timestamp> time;
    bool fromNetwork = false;
};

} // namespace vosa::app
