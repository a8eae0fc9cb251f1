#pragma once

#include "data/records/home.h"
#include "data/records/person.h"
#include "data/topic.h"

namespace vosa::data {

// A home's Wi-Fi and the stations on it. What a command changes locally stays when it fails: the screen puts it back.
class HomeWifi : public Topic {
public:
    using Topic::Topic;

    // Fetches the Wi-Fi and the stations' names, and fills every member's `wifidevices` anew from this home. It does
    // not store the Wi-Fi record. `done` gets null when the router's reply cannot be read; a refusal of it, and a reply
    // that decodes to something other than a Wi-Fi record, go to `failed` as a refusal. Nothing at all happens for a
    // home that is not registered, or that I may only see.
    void fetchWifiDevices(const Ref<Home>& home, Got<Ref<Wifi>> done, Failed failed = {});

    // The same, and the record becomes the home's `wifi`.
    void getWifiDevices(const Ref<Home>& home);
    void getWifiDevicesOfAll();

    // Sends a station's name and owner. Taking it from its former owner is up to the caller.
    void updateWifiDevice(const Ref<Station>& station, const Ref<Home>& home);
    void removeUserWifiDevice(const Person& owner, const Station& station, Done done = {});

    // Blocks or unblocks, by the station's `status`.
    void blockWifiDevice(const Ref<Home>& home, const Station& station, Done done = {}, Failed failed = {});

    // With no state given, the home's own `enabled` is sent.
    void blockAllWifi(const Ref<Home>& home, Maybe<bool> enabled, Done done = {}, Failed failed = {});

    // The names and owners of all the account's stations.
    void lanHost(Got<Maybe<List<Station>>> done, Failed failed = {}, Done replay = {});

private:
    void assignStations(Wifi& wifi, const Home& home, const List<Station>& hosts);
    void sendHost(const Ref<Station>& station, const Ref<Home>& home, const Station& sent);
};

} // namespace vosa::data
