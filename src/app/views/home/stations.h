#pragma once

#include "app/common.h"
#include "data/records/home.h"
#include "data/records/person.h"

namespace vosa::app {

// Its name, or else its MAC address.
std::string titleOf(const data::Station& station);

inline bool isAllowed(const data::Station& station) {
    return station.status != false;
}

// Below "write" nothing can be blocked. With no level at all, the gateway decides.
inline bool mayBlock(Maybe<data::Level> level) {
    return !level || *level >= data::Level::write;
}

// Also in the home's and the owner's records of the station, which may stem from other fetches.
void storeStatus(data::Station& station, const Ref<data::Home>& home, bool allowed);

bool belongsTo(const data::Station& station, const data::Person& person);

// Moves it to that member's devices, or to nobody's, and tells the gateway.
void assignOwner(const Ref<data::Station>& station, const Ref<data::Home>& home, const Ref<data::Person>& owner);

} // namespace vosa::app
