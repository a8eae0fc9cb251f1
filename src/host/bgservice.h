#pragma once

#include "base/result.h"
#include "base/time.h"
#include "host/async_callback.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vosa::host {

// Where and how often the service reports. Times are in milliseconds and distances in metres.
struct ServiceProperties {
    std::string user_id;
    std::string device_hash;
    std::string metrics_url;
    std::string location_url;
    std::string geofence_url; // "${geofenceId}" stands for the fence that was crossed
    std::string ping_url;
    std::string ping_cookie; // a credential: never logged
    std::string version_date;
    bool logging = false;

    double location_update_interval = 120000;
    double location_fastest_interval = 5000;
    double location_significant_distance = 1000;
    double poll_timer_interval = 600000;
    double ping_timer_interval = 1200000;
    double battery_level_threshold = 5;
    double max_accepted_accuracy = 100;
    double max_accepted_acceleration = 5;
    double max_accepted_drift_distance = 100;
    double max_accepted_location_age = 5000;
    double max_accepted_fixing_time = 1000;
    std::optional<double> max_accepted_failed_exit_lifetime;
    std::optional<double> network_retry_count;
    std::optional<double> network_retry_delay;
};

struct GeofenceEntry {
    std::string id;
    double latitude = 0;
    double longitude = 0;
    double radius = 0;
    std::optional<Milliseconds> expiration;
};

struct MockLocation {
    double latitude = 0;
    double longitude = 0;
    double accuracy = 0;
    Timestamp timestamp;
    Duration delay{};
};

// The dialog that asks the user to switch location services on. Android shows `yes` and `no`, iOS `ok`.
struct LocationServiceTexts {
    std::string title;
    std::string message;
    std::string yes;
    std::string no;
    std::string ok;
};

// A handle on the host's background service, which reports position, battery, volume, presence and geofence crossings
// by itself. The service outlives its handles.
class BGService {
public:
    virtual ~BGService() = default;

    virtual void start() = 0;
    virtual void stop() = 0;

    // Answered by onConnected.
    virtual void bind() = 0;
    virtual void unbind() = 0;

    // Whether the service took them.
    virtual bool setProperties(const ServiceProperties& properties) = 0;

    // Adds all or none. One with a known id takes the place of the earlier one.
    Result<> addGeofences(std::span<const GeofenceEntry> geofences);
    virtual void removeGeofence(const std::string& id) = 0;
    virtual void removeGeofences() = 0;

    // Positions to report in place of real ones. An empty list changes nothing.
    void setMockLocations(std::span<const MockLocation> locations);

    // The same, from a latitude, a longitude and a delay for each position.
    Result<> setMockLocations(std::span<const double> triples);

    virtual void checkForLocationService(const LocationServiceTexts& texts) = 0;

    AsyncCallback<> onConnected{"onConnected"};
    AsyncCallback<> onDisconnected{"onDisconnected"};

private:
    virtual void watchGeofences(std::span<const GeofenceEntry> geofences) = 0;
    virtual void playMockLocations(std::span<const MockLocation> locations) = 0;
};

} // namespace vosa::host
