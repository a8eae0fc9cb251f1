#pragma once

#include "base/result.h"
#include "base/time.h"

#include <optional>
#include <string>
#include <vector>

namespace vosa::host {

struct Location {
    double latitude = 0;
    double longitude = 0;
    double accuracy = 0; // a radius in metres
    Timestamp time;
};

// The phone's last known position, read on request.
class LocationManager {
public:
    virtual ~LocationManager() = default;

    virtual std::vector<std::string> getProviders() = 0;

    Result<Location> getLastLocation(const std::string& provider) {
        if (const auto fix = lastFix(provider))
            return *fix;
        return failure("Error while retreiving location.");
    }

private:
    virtual std::optional<Location> lastFix(const std::string& provider) = 0;
};

} // namespace vosa::host
