// Home Wi-Fi, the names and owners of its stations (LAN hosts), and mobile data.
#include "gateway/api/routes.h"

namespace vosa::gateway {
namespace {

Json wifi(const Call& call) {
    return call.pathDevice("rgw", Level::Control).at("wifi");
}

// The reference points into the family's own data, so what a handler writes through it changes the
// stored record. A record with no "capabilities" object passes for every capability. Once that
// object is there, a capability that it leaves out counts as false: {"wirelessSetup": true} lets
// switchWifi through and has setStationsBlocked refused with 400.
Json& changeableWifi(const Call& call, const char* capability) {
    Json& wifi = call.pathDevice("rgw", Level::Write).at("wifi");
    if (wifi.contains("capabilities") && !wifi["capabilities"].value(capability, false))
        throw Refusal{400, "The router cannot do that"};
    return wifi;
}

Json switchWifi(const Call& call) {
    Json& wifi = changeableWifi(call, "wirelessSetup");
    const bool enabled = call.body().flag("state");
    // operator[] creates "config" if the record has none yet.
    wifi["config"]["enabled"] = enabled;
    return wifi;
}

// A Route holds a plain function pointer, which cannot carry a captured value, so blocking and
// unblocking are two instances of one template.
template <bool blocked>
Json setStationsBlocked(const Call& call) {
    Json& wifi = changeableWifi(call, "hostBlocking");
    // The addresses are not compared with "stations", so one that the router has not listed can be
    // blocked too. An empty body leaves the record as it was.
    for (const std::string& address : call.bodyTexts())
        setListed(wifi.at("blockedMacAddresses"), address, blocked);
    return wifi;
}

// The blocked list counts as well. Otherwise a blocked station that is gone from "stations" would
// belong to no network, and setAllDataBlocked<false> could not find it to unblock it.
bool knowsStation(Json& wifi, const std::string& address) {
    return findBy(wifi.at("stations"), "macAddress", address) || listHas(wifi.at("blockedMacAddresses"), address);
}

// The Wi-Fi records that know this station, of the routers on which the caller has at least this level.
std::vector<Json*> networksWith(const Call& call, const std::string& address, Level needed) {
    std::vector<Json*> networks;
    for (Json& device : call.family["devices"]) {
        // The order of the tests matters: operator[] on a device without "wifi" would add a null
        // entry to it, and at() on that would throw. The pointers collected here lead into the
        // family's devices, so they hold only until that array or its records are rearranged.
        if (device.contains("wifi") && levelOn(device, call.userId) >= needed && knowsStation(device["wifi"], address))
            networks.push_back(&device["wifi"]);
    }
    return networks;
}

// A host is the business of those who see its network, and of those who see its owner's internet use.
bool maySee(const Call& call, const Json& host) {
    // The owner is null if no device has the host's deviceId. Then the host's network alone
    // decides.
    const Json* owner = findBy(call.family["devices"], "id", textOf(host, "deviceId"));
    return (owner && levelOn(*owner, call.userId) >= Level::Control) ||
           !networksWith(call, host.at("macAddress"), Level::Control).empty();
}

void requireSight(const Call& call, const Json& host) {
    if (!maySee(call, host))
        throw Refusal{403, "The station is on none of your networks"};
}

// Takes just these two fields from the body, so a caller cannot overwrite a host's "id" or
// "macAddress" through update(). A field that the body leaves out is left out here too, and so
// keeps its old value in the host. The device is looked up with the caller's rights before its id
// is stored.
Json hostFields(const Call& call) {
    const Body body = call.body();
    Json fields = Json::object();
    if (body.has("name"))
        fields["name"] = body.text("name");
    if (body.has("deviceId"))
        fields["deviceId"] = call.device(body.text("deviceId"), Level::Read).at("id");
    return fields;
}

Json hosts(const Call& call) {
    Json list = Json::array();
    for (const Json& host : call.family["lanHosts"]) {
        if (maySee(call, host))
            list.push_back(host);
    }
    return list;
}

// Adds a host or, if the MAC address is already listed, changes that one: posting a known address
// with a new name renames the host and keeps its id. The fields are read and the caller's sight is
// checked before anything is added, so a refusal leaves no half-made host behind.
Json addHost(const Call& call) {
    const std::string address = call.body().filledText("macAddress");
    const Json fields = hostFields(call);
    Json* host = findBy(call.family["lanHosts"], "macAddress", address);
    // An unknown address is judged by a temporary record with no deviceId, so what lets the caller
    // in is a network at level Control that knows the address.
    requireSight(call, host ? *host : Json{{"macAddress", address}});
    // Growing the array may move its elements, so the pointer is taken from what emplace_back
    // returns.
    if (!host)
        host = &call.family["lanHosts"].emplace_back(Json{{"id", call.family.newId("host")}, {"macAddress", address}});
    host->update(fields);
    return *host;
}

// Changing and removing both get their host here, so neither can skip the check of sight.
Json& pathHost(const Call& call) {
    Json& host = requireBy(call.family["lanHosts"], "id", call.params.at("id"));
    requireSight(call, host);
    return host;
}

Json updateHost(const Call& call) {
    Json& host = pathHost(call);
    host.update(hostFields(call));
    return host;
}

Json removeHost(const Call& call) {
    // This has to be a copy, since the record itself is erased before the answer is sent.
    const Json removed = pathHost(call);
    eraseBy(call.family["lanHosts"], "id", call.params.at("id"));
    return removed;
}

Json usage(const Call& call) {
    return call.pathDevice("mobile", Level::Control).at("usage");
}

// The level Write on the phone is a condition here, while setAllDataBlocked goes on to the
// stations without it.
template <bool blocked>
Json setMobileDataBlocked(const Call& call) {
    call.pathDevice("mobile", Level::Write).at("usage")["blocked"] = blocked;
    return usage(call);
}

// Mobile data and the member's stations, each as far as the caller's rights reach.
template <bool blocked>
Json setAllDataBlocked(const Call& call) {
    // Control is enough to get in, and each part then asks for Write by itself. With Control on
    // the phone and Write on the home router, the phone's "usage" stays untouched, its stations
    // are blocked, and the call succeeds.
    Json& phone = call.pathDevice("mobile", Level::Control);
    bool reachedAny = levelOn(phone, call.userId) >= Level::Write;
    if (reachedAny)
        phone.at("usage")["blocked"] = blocked;
    for (const Json& host : call.family["lanHosts"]) {
        if (textOf(host, "deviceId") != textOf(phone, "id"))
            continue;
        // A station may be known to several routers, and each one that the caller may write to
        // gets the change.
        for (Json* wifi : networksWith(call, host.at("macAddress"), Level::Write)) {
            setListed(wifi->at("blockedMacAddresses"), host.at("macAddress"), blocked);
            reachedAny = true;
        }
    }
    // It is also still false if the caller has Write on some router, but that router knows none of
    // this phone's stations.
    if (!reachedAny)
        throw Refusal{403, "This needs the level 'write' on the phone or on a home that it uses"};
    return usage(call);
}

} // namespace

// The names in braces become the keys of call.params, so a handler that reads one, as pathHost
// reads "id", has to change together with its pattern.
Routes internetRoutes() {
    return {
        {"GET /api/devices/{device}/wifi", wifi},
        {"PUT /api/devices/{device}/wifi", switchWifi},
        {"PUT /api/devices/{device}/wifi/blockMacAddresses", setStationsBlocked<true>},
        {"PUT /api/devices/{device}/wifi/unBlockMacAddresses", setStationsBlocked<false>},
        {"GET /api/lanHosts", hosts},
        {"POST /api/lanHosts", addHost},
        {"PUT /api/lanHosts/{id}", updateHost},
        {"DELETE /api/lanHosts/{id}", removeHost},
        {"GET /api/device/{device}/mobiledata", usage},
        {"PUT /api/device/{device}/mobiledata/block", setMobileDataBlocked<true>},
        {"PUT /api/device/{device}/mobiledata/unblock", setMobileDataBlocked<false>},
        {"PUT /api/devices/{device}/data/block", setAllDataBlocked<true>},
        {"PUT /api/devices/{device}/data/unblock", setAllDataBlocked<false>},
    };
}

} // namespace vosa::gateway
