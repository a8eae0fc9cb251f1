/*
 * Checks what the app gives the background service before the private virtual methods pass it on.
 * Geofences go through all together or not at all. Mock positions given as a flat row of numbers
 * are made into records first, and an empty list of positions never reaches the service.
 */
#include "host/bgservice.h"

#include "host/runtime.h"

#include <algorithm>
#include <cmath>

namespace vosa::host {
namespace {

constexpr std::size_t kValuesPerPosition = 3;
constexpr double kMockAccuracy = 10;

// The poles and the 180th meridian are allowed, a radius of 0 is not. NaN fails these comparisons,
// so it is refused too.
bool canBeWatched(const GeofenceEntry& fence) {
    return !fence.id.empty() && std::abs(fence.latitude) <= 90 && std::abs(fence.longitude) <= 180 && fence.radius > 0;
}

} // namespace

Result<> BGService::addGeofences(std::span<const GeofenceEntry> geofences) {
    if (!std::ranges::all_of(geofences, canBeWatched))
        return failure("Error while adding geofences");
    watchGeofences(geofences);
    return {};
}

void BGService::setMockLocations(std::span<const MockLocation> locations) {
    if (!locations.empty())
        playMockLocations(locations);
}

Result<> BGService::setMockLocations(std::span<const double> triples) {
    if (triples.empty())
        return {};
    if (triples.size() % kValuesPerPosition != 0) {
        return failure("First parameter should be an array with size that is multiple of {}. Size={}",
                       kValuesPerPosition, triples.size());
    }

    log("#locations:\t{}", triples.size());
    std::vector<MockLocation> locations;
    for (std::size_t first = 0; first < triples.size(); first += kValuesPerPosition) {
        // Counts from 1: six numbers make two positions, logged as 1 and 4.
        log("sourceIndex:\t{}", first + 1);
        locations.push_back({.latitude = triples[first],
                             .longitude = triples[first + 1],
                             .accuracy = kMockAccuracy,
                             .timestamp = timestamp(),
                             .delay = Duration(triples[first + 2])});
    }
    playMockLocations(locations);
    return {};
}

} // namespace vosa::host
