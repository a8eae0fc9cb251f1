/*
 * Names stations, tells whose they are and changes their status or owner. One station can be in
 * memory as several records, under the home and under members, so twins are found by MAC address.
 * Changes are made in these records first; only assignOwner then passes the station on to the
 * gateway.
 */
#include "app/views/home/stations.h"

#include "data/data_manager.h"
#include "data/records/field.h"

namespace vosa::app {

std::string titleOf(const data::Station& station) {
    const std::string title = station.name.value_or(station.macAddress.value_or(""));
    return title.empty() ? " " : title;
}

void storeStatus(data::Station& station, const Ref<data::Home>& home, bool allowed) {
    const auto storeIn = [&](const Maybe<List<data::Station>>& stations) {
        for (const auto& twin : data::orEmpty(stations)) {
            if (data::same(twin->macAddress, station.macAddress))
                twin->status = allowed;
        }
    };
    station.status = allowed;
    if (home && home->wifi)
        storeIn(home->wifi->stations);
    for (const auto& person : data::manager().people.all())
        storeIn(person->wifidevices);
}

bool belongsTo(const data::Station& station, const data::Person& person) {
    // The user id in extra is held as JSON text, so the person's id is encoded before the two are
    // compared.
    const auto userId = station.extra.find("userId");
    return data::same(station.deviceId, person.id) || data::same(station.deviceId, person.deviceId()) ||
           (person.id && userId != station.extra.end() && userId->second == data::jsonText(data::encode(*person.id)));
}

void assignOwner(const Ref<data::Station>& station, const Ref<data::Home>& home, const Ref<data::Person>& owner) {
    data::People& people = data::manager().people;
    const auto isIt = [&](const auto& owned) { return data::same(owned->macAddress, station->macAddress); };
    // Cleared first, so that without a new owner the station stays nobody's.
    station->deviceId.reset();
    // Loops over a list of its own, which a refresh inside the loop cannot change.
    for (const auto& person : List<data::Person>(people.all())) {
        if (person->wifidevices && std::erase_if(*person->wifidevices, isIt) > 0)
            people.refresh(person);
    }
    // With an owner, home must not be null, since its id is read here.
    if (owner) {
        station->deviceId = owner->deviceId();
        station->homeid = home->id;
        data::ensure(owner->wifidevices).push_back(station);
        people.refresh(owner);
    }
    data::manager().wifi.updateWifiDevice(station, home);
}

} // namespace vosa::app
