/*
 * Follows this phone's position, sends it to the gateway and puts positions into the records of
 * the members they belong to. A timer on a node of its own calls getMyLocation(), which turns the
 * service's latest fix into `myloc`. The first usable fix is sent from there; after that,
 * positions go out through sendMyLocation() or sendLocation(). Those of the other members come in
 * through getLocations(), and addLocationToUser() stores both kinds.
 */
#include "data/positions.h"

#include "base/strings.h"
#include "data/data_manager.h"
#include "data/reply.h"

namespace vosa::data {
namespace {

constexpr Duration kFirstPoll = 100ms;
constexpr Duration kPollInterval = 30s;
constexpr int kFixDecimals = 9;
constexpr int kIosDecimals = 7;

// Rounds by way of the decimal text: 52.123456789 with 7 decimals becomes 52.1234568. A text that
// cannot be read back as a number gives 0.
double rounded(double number, int decimals) {
    return parseNumber(fmt::format("{:.{}f}", number, decimals)).value_or(0);
}

} // namespace

Positions::Positions(DataManager& manager)
    : Topic(manager), service_(host::services().newLocationManager()),
      locationPoller_(manager.node()->add<scene::Node>("Location poller")) {
    updateLastLocation();
    if (lastFix_)
        takeFix({lastFix_->latitude, lastFix_->longitude, lastFix_->accuracy, host::timestamp()});
    pollMyLocation(kFirstPoll);
}

// A provider without a fix does not erase the one that is held, and without a service nothing
// changes.
void Positions::updateLastLocation() {
    if (!service_)
        return;
    for (const std::string& provider : service_->getProviders()) {
        if (const auto fix = service_->getLastLocation(provider))
            lastFix_ = *fix;
        if (lastFix_)
            return;
    }
}

// Each run sets up the next, so the polls come about 0.1, 30.1 and 60.1 seconds after the start.
// The timer belongs to the poller node.
void Positions::pollMyLocation(Duration delay) {
    locationPoller_->anim.after(delay, [this] {
        getMyLocation();
        pollMyLocation(kPollInterval);
    });
}

// Makes a new object each time instead of changing the old one, which addLocationToUser() may have
// put into a member's record.
void Positions::takeFix(const host::Location& fix) {
    myloc = std::make_shared<Position>();
    myloc->latitude = fix.latitude;
    myloc->longitude = fix.longitude;
    myloc->radius = fix.accuracy;
    myloc->timestamp = fix.time;
}

void Positions::reportLocation(const host::Location& fix) {
    takeFix(fix);
    initListener(locationChanged);
}

Ref<Position> Positions::getMyLocation() {
    if (!lastFix_ && !myloc->latitude)
        return nullptr;
    const auto own = manager_.people.getMe();
    updateLastLocation();

    // A latitude of exactly 0 stands for no position, here and in post(). `myloc` then keeps its
    // former values.
    if (lastFix_ && lastFix_->latitude != 0) {
        takeFix({rounded(lastFix_->latitude, kFixDecimals), rounded(lastFix_->longitude, kFixDecimals),
                 rounded(lastFix_->accuracy, kFixDecimals), host::timestamp()});
        // The flag is set before the call, so this happens once. Fix::held matters as well: with
        // Fix::fresh, sendMyLocation() would call back into this method.
        if (!std::exchange(hasSentLocation_, true))
            sendMyLocation(Fix::held);
    }
    if (own && own->device) {
        myloc->deviceId = own->device->id;
        addLocationToUser(myloc);
    }
    return myloc;
}

void Positions::sendMyLocation(Fix fix) {
    if (fix == Fix::fresh)
        getMyLocation();
    // post() gives null when it sends nothing, and then no record is changed either.
    if (const auto sent =
            post(getLatitude(), getLongitude(), myloc->radius, myloc->timestamp.value_or(host::timestamp())))
        addLocationToUser(sent);
}

// Sends a position without putting it into any record, since what post() returns is not used.
void Positions::sendLocation(double latitude, double longitude, double radius) {
    post(latitude, longitude, radius, host::timestamp());
}

Ref<Position> Positions::post(double latitude, double longitude, Maybe<double> radius, Timestamp time) {
    const auto own = manager_.people.getMe();
    const auto device = publicSegments(own ? own->device : nullptr);
    // `own` and its device are dereferenced below, so this check has to stay ahead of that.
    // Nothing is sent either while the session is not authenticated or the account is in doubt.
    if (!device || latitude == 0 || !manager_.session.isAuthenticated() || manager_.session.isAccountInDoubt())
        return nullptr;

    auto position = std::make_shared<Position>();
    position->deviceId = own->device->id;
    position->latitude = latitude;
    position->longitude = longitude;
    position->confidenceRadius = radius;
    position->locatingTime = time;
    // All own positions share one subject, so an older one that failed in transport is not sent
    // again after a newer one. The position is returned without waiting for the reply.
    manager_.gateway.send({.method = "POST",
                           .path = fmt::format("/api/public/positioning/devices/{}/positions", *device),
                           .body = body(*position),
                           .subject = "own position"});
    return position;
}

// The positions go into the records, and only the map shows them, which asks for its own frames.
Weak<HttpsRequest> Positions::getLocations(Done done) {
    return manager_.gateway.send({.path = "/api/positioning/positions", .frames = HttpsRequest::Frames::leftToResult},
                                 [this, done](const Reply& reply) {
                                     // `done` does not run after a failed reply, so callers cannot
                                     // count on it as a sign that the request is over.
                                     if (!reply.succeeded())
                                         return;
                                     for (const auto& position : reply.list<Position>())
                                         addLocationToUser(position);
                                     done();
                                 });
}

// On iOS the coordinates are rounded in place, so a `myloc` that is passed in changes too. All
// owners of the device then share this one object.
void Positions::addLocationToUser(const Ref<Position>& position) {
    if (host::isIos() && position->latitude && position->longitude) {
        position->latitude = rounded(*position->latitude, kIosDecimals);
        position->longitude = rounded(*position->longitude, kIosDecimals);
    }
    for (const auto& person : manager_.people.ownersOf(position->deviceId))
        person->location = position;
}

} // namespace vosa::data
