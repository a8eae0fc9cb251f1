#pragma once

#include "base/signal.h"
#include "data/net/https_request.h"
#include "data/records/position.h"
#include "data/topic.h"
#include "host/location.h"

namespace vosa::data {

// Where this phone is, and where the family's are.
class Positions : public Topic {
public:
    static constexpr Duration kMapRefresh = 10s;

    explicit Positions(DataManager& manager);

    // Reads the last fix into `myloc` and my record, and posts it the first time. Null while there has never been one.
    Ref<Position> getMyLocation();

    enum class Fix { fresh, held };
    void sendMyLocation(Fix fix = Fix::fresh);

    // Posts this as my position now. It changes no record.
    void sendLocation(double latitude, double longitude, double radius);

    // Into each member's `location`. `done` runs after every reply that is not refused, empty or unreadable ones too.
    Weak<HttpsRequest> getLocations(Done done = {});
    void addLocationToUser(const Ref<Position>& position);

    // For a location service that reports by itself.
    void reportLocation(const host::Location& fix);

    // Of `myloc`, or else 0.
    double getLatitude() const { return myloc->latitude.value_or(0); }
    double getLongitude() const { return myloc->longitude.value_or(0); }
    double getAccuracy() const { return myloc->radius.value_or(0); }

    Ref<Position> myloc = std::make_shared<Position>(); // the map writes into it too
    Signal<> locationChanged;

private:
    void updateLastLocation();
    void pollMyLocation(Duration delay);
    void takeFix(const host::Location& fix);
    Ref<Position> post(double latitude, double longitude, Maybe<double> radius, Timestamp time);

    std::unique_ptr<host::LocationManager> service_;
    Maybe<host::Location> lastFix_;
    bool hasSentLocation_ = false;
    std::shared_ptr<scene::Node> locationPoller_;
};

} // namespace vosa::data
