/*
 * Joins a router's Wi-Fi record with the gateway's list of hosts, and sends changes of hosts and
 * of blocking. A fetch gets the router's record, marks the blocked stations, then gets the hosts
 * and merges the two by MAC address, giving stations to the people who own the devices. A station
 * that the router lists is shared between the home and its owners, so a change through one shows
 * in the other. Updating or blocking a device changes the local record without waiting for the
 * reply, while removing one waits.
 */
#include "data/home_wifi.h"

#include "data/data_manager.h"
#include "data/reply.h"

namespace vosa::data {
namespace {

constexpr std::size_t kShortestRouterId = 12;
constexpr const char* kHostsPath = "/api/lanHosts";

std::string wifiPath(const Home& home) {
    return fmt::format("/api/devices/{}/wifi", segment(home.id));
}

std::string hostPath(const Station& station) {
    return fmt::format("{}/{}", kHostsPath, segment(station.id));
}

bool hasReadableRouter(const Home& home) {
    return home.id && !home.id->isNumber() && home.id->text().size() >= kShortestRouterId && home.group &&
           home.group->productId && home.level() != Level::read;
}

Ref<Station> findStation(const Maybe<List<Station>>& stations, const Maybe<std::string>& macAddress) {
    return findFirst(orEmpty(stations), [&](const Station& station) { return same(station.macAddress, macAddress); });
}

void mergeIntoHome(const Ref<Home>& home, const Maybe<std::string>& macAddress, const Station& fields) {
    // Does nothing if the home, its Wi-Fi record or the station is missing.
    if (const auto station = home && home->wifi ? findStation(home->wifi->stations, macAddress) : nullptr)
        merge(*station, fields);
}

void giveStation(Person& owner, const Ref<Station>& station) {
    List<Station>& owned = ensure(owner.wifidevices);
    // A station of the same address is replaced, so giving one twice does not double it.
    if (const auto earlier = findStation(owner.wifidevices, station->macAddress))
        std::ranges::replace(owned, earlier, station);
    else
        owned.push_back(station);
}

void markBlocked(Wifi& wifi) {
    // A status of true means allowed, false blocked. With stations A and B and blocked addresses B
    // and C, A stays true, B becomes false and connected, and C is added as false and not
    // connected. ensure also makes the list that an added station goes into.
    for (const auto& station : ensure(wifi.stations))
        station->status = true;
    for (const std::string& macAddress : orEmpty(wifi.blockedMacAddresses)) {
        auto station = findStation(wifi.stations, macAddress);
        const bool connected = station != nullptr;
        if (!connected) {
            station = wifi.stations->emplace_back(std::make_shared<Station>());
            station->macAddress = macAddress;
        }
        station->status = false;
        station->connected = connected;
    }
}

} // namespace

void HomeWifi::fetchWifiDevices(const Ref<Home>& home, Got<Ref<Wifi>> done, Failed failed) {
    // A home without such a router is passed over, and neither done nor failed runs.
    if (!home || !hasReadableRouter(*home))
        return;
    // Also handed to the request for the hosts, so a 401 there starts again from the router's
    // record instead of joining new hosts to an old one.
    const Done replay = [=, this] { fetchWifiDevices(home, done, failed); };

    manager_.gateway.send({.path = wifiPath(*home), .failed = failed, .replay = replay}, [=, this](const Reply& reply) {
        if (!reply.succeeded())
            return failed(Failure::refusal);
        // A reply that decodes, to anything but a Wi-Fi record, is an answer all the same.
        const auto wifi = reply.record<Wifi>();
        if (!wifi)
            return reply.isUsable() ? failed(Failure::refusal) : done(nullptr);
        markBlocked(*wifi);
        const auto named = [this, wifi, home, done](const Maybe<List<Station>>& hosts) {
            // A reply without a list of hosts ends the fetch here, with neither callback run.
            if (!hosts)
                return;
            assignStations(*wifi, *home, *hosts);
            done(wifi);
        };
        lanHost(named, failed, replay);
    });
}

void HomeWifi::lanHost(Got<Maybe<List<Station>>> done, Failed failed, Done replay) {
    // Called on its own, it repeats only this request after a sign-on.
    if (!replay)
        replay = [=, this] { lanHost(done, failed); };
    manager_.gateway.send({.path = kHostsPath, .failed = failed, .replay = replay},
                          [done](const Reply& reply) { done(reply.as<List<Station>>()); });
}

void HomeWifi::assignStations(Wifi& wifi, const Home& home, const List<Station>& hosts) {
    // The lists are built anew, so a device that is no longer among the hosts disappears from its
    // owner.
    for (const auto& person : manager_.people.all())
        person->wifidevices.emplace();

    for (const auto& host : hosts) {
        auto station = findStation(wifi.stations, host->macAddress);
        // The router's station is kept and filled in from the host, so that home and owner share
        // one object. A host that the router does not list goes to its owners as it is, and is not
        // added to the home.
        if (station)
            merge(*station, *host);
        else
            station = host;
        for (const auto& owner : manager_.people.ownersOf(host->deviceId)) {
            giveStation(*owner, station);
            station->homeid = home.id;
        }
    }
}

void HomeWifi::getWifiDevices(const Ref<Home>& home) {
    fetchWifiDevices(
        home,
        [this, home](const Ref<Wifi>& wifi) {
            // A null record leaves the earlier one in place; the home is refreshed either way.
            if (wifi)
                home->wifi = wifi;
            manager_.homes.refresh(home);
        },
        [this, home](Failure failure) {
            // After a transport failure the home is not refreshed.
            if (failure == Failure::refusal)
                manager_.homes.refresh(home);
        });
}

void HomeWifi::getWifiDevicesOfAll() {
    for (const auto& home : manager_.homes.getHomes())
        getWifiDevices(home);
}

void HomeWifi::updateWifiDevice(const Ref<Station>& station, const Ref<Home>& home) {
    if (!station || !station->macAddress)
        return;
    Station sent;
    sent.id = station->id;
    // A name that only repeats the address is not sent as a name. A station without a device falls
    // to the home: one named by its address, in home H, sends just the device id H. If neither
    // field is left, nothing is sent.
    sent.name = station->name == station->macAddress ? std::nullopt : station->name;
    sent.deviceId = station->deviceId || !home ? station->deviceId : home->id;
    if (!sent.name && !sent.deviceId)
        return;
    sendHost(station, home, sent);

    // Set only after the request has been made, so the status goes into the local record and not
    // to the gateway.
    sent.status = station->status;
    mergeIntoHome(home, station->macAddress, sent);
    manager_.homes.refresh(home);
    // Only the first owner is given the station here, whereas assignStations gives it to each.
    if (const auto owners = manager_.people.ownersOf(sent.deviceId); !owners.empty())
        giveStation(*owners.front(), station);
}

void HomeWifi::sendHost(const Ref<Station>& station, const Ref<Home>& home, const Station& sent) {
    // Named by address and not by id, so that the PUT and the POST for one station share a
    // subject.
    const std::string subject = "host " + *station->macAddress;
    if (station->id) {
        manager_.gateway.send({.method = "PUT", .path = hostPath(*station), .body = body(sent), .subject = subject},
                              [this, station, home](const Reply& reply) {
                                  // The gateway may have forgotten the host: make it anew.
                                  if (reply.isRefused()) {
                                      // Without the id the second attempt takes the POST branch,
                                      // which does not retry, so a refusal cannot start a loop.
                                      station->id.reset();
                                      updateWifiDevice(station, home);
                                  }
                              });
        return;
    }
    manager_.gateway.send(
        {.method = "POST",
         .path = kHostsPath,
         .body = body({{"name", sent.name}, {"deviceId", sent.deviceId}, {"macAddress", station->macAddress}}),
         .subject = subject},
        [home, macAddress = station->macAddress](const Reply& reply) {
            // An id that comes with the new host reaches the home's station by this merge, so that
            // a later change can go as a PUT.
            if (const auto host = reply.record<Station>())
                mergeIntoHome(home, macAddress, *host);
        });
}

void HomeWifi::removeUserWifiDevice(const Person& owner, const Station& station, Done done) {
    const auto stored = findItem(manager_.people.all(), owner.id);
    // Only a station that the stored person holds can be removed; for another, nothing is sent and
    // done does not run.
    if (!stored || !findItem(orEmpty(stored->wifidevices), station.id))
        return;
    manager_.gateway.send(
        {.method = "DELETE", .path = hostPath(station)}, [this, stored, id = station.id, done](const Reply& reply) {
            if (reply.isRefused())
                return;
            std::erase_if(ensure(stored->wifidevices), [&id](const auto& owned) { return owned->id == id; });
            manager_.stores.users.save();
            done();
        });
}

void HomeWifi::blockWifiDevice(const Ref<Home>& home, const Station& station, Done done, Failed failed) {
    // The station's status is the state wanted: true unblocks the address, false blocks it.
    // Without one there is nothing to ask for.
    if (!home || !station.macAddress || !station.status)
        return;
    // The subject leaves out the ending of the path, so blocking and unblocking one address share
    // it, and only the newer can be sent again.
    manager_.gateway.command(
        {.method = "PUT",
         .path = wifiPath(*home) + (*station.status ? "/unBlockMacAddresses" : "/blockMacAddresses"),
         .body = jsonText(Json::array({*station.macAddress})),
         .subject = fmt::format("{} {}", wifiPath(*home), *station.macAddress)},
        std::move(done), std::move(failed));
    mergeIntoHome(home, station.macAddress, station);
    manager_.homes.refresh(home);
}

void HomeWifi::blockAllWifi(const Ref<Home>& home, Maybe<bool> enabled, Done done, Failed failed) {
    // With no value given, the one in the home's own config is sent. If that is missing too,
    // nothing is sent and neither callback runs.
    if (home && !enabled && home->wifi && home->wifi->config)
        enabled = home->wifi->config->enabled;
    if (!home || !enabled)
        return;
    manager_.gateway.command(
        {.method = "PUT", .path = wifiPath(*home), .body = body({{"state", enabled}}), .subject = wifiPath(*home)},
        std::move(done), std::move(failed));
    manager_.homes.refresh(home);
}

} // namespace vosa::data
