/*
 * Stands in for the background service by writing what a handle is told into a `BackgroundState`
 * that the test holds. The answers to `bind` and `unbind` are posted to the event queue, so the
 * app hears of them when its events run.
 */
#pragma once

#include "base/lifetime.h"
#include "host/bgservice.h"

#include <map>

namespace vosa::test {

// What the background service has been told, through all its handles.
struct BackgroundState {
    bool connects = true; // false: `bind` goes unanswered until the test calls `connect` of the handle
    // If false, `setProperties` reports failure and leaves the earlier properties in place.
    bool takesProperties = true;

    bool running = false;
    int starts = 0;
    int stops = 0;
    std::optional<host::ServiceProperties> properties;
    std::map<std::string, host::GeofenceEntry> geofences;
    std::vector<host::MockLocation> mockLocations;
    std::vector<host::LocationServiceTexts> locationChecks;
};

struct FakeBGService final : host::BGService, Lifetime {
    FakeBGService(host::EventQueue& queue, BackgroundState& service) : events(queue), state(service) {}

    void start() override {
        state.running = true;
        ++state.starts;
    }
    void stop() override {
        state.running = false;
        ++state.stops;
    }
    void bind() override {
        if (state.connects)
            connect();
    }
    void unbind() override { onDisconnected.post(events); }

    bool setProperties(const host::ServiceProperties& properties) override {
        if (state.takesProperties)
            state.properties = properties;
        return state.takesProperties;
    }

    void watchGeofences(std::span<const host::GeofenceEntry> geofences) override {
        // Adds to the fences already watched, and one with a known id replaces the old one.
        for (const host::GeofenceEntry& fence : geofences)
            state.geofences[fence.id] = fence;
    }
    void removeGeofence(const std::string& id) override { state.geofences.erase(id); }
    void removeGeofences() override { state.geofences.clear(); }

    void playMockLocations(std::span<const host::MockLocation> locations) override {
        // Each call replaces the whole list, where the location checks below pile up.
        state.mockLocations.assign(locations.begin(), locations.end());
    }
    void checkForLocationService(const host::LocationServiceTexts& texts) override {
        state.locationChecks.push_back(texts);
    }

    void connect() { onConnected.post(events); }

    // The queue and the state belong to others and must outlive the handle. What was recorded is
    // still there once the handle is gone.
    host::EventQueue& events;
    BackgroundState& state;
};

} // namespace vosa::test
