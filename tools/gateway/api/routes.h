// The JSON endpoints. Each topic has a file in this folder, which ends with its table of routes.
#pragma once

#include "gateway/api/call.h"

namespace vosa::gateway {

struct Route {
    std::string_view pattern;
    Json (*handler)(const Call&);
    bool outlivesLogout = false; // a token that has been logged out is still good for it
};

using Routes = std::vector<Route>;

Routes accountRoutes();
Routes deviceRoutes();
Routes doingsRoutes();
Routes geofenceRoutes();
Routes internetRoutes();
Routes reportRoutes();
Routes rightsRoutes();
Routes signOnRoutes();
Routes tvRoutes();
Routes verificationRoutes();

// All of them, literal ones before those that have a {name} in the same place.
Routes allRoutes();

// Checks the cookie and runs the first route that fits.
Json route(const Routes& routes, Call& call);

// Concludes the phone verifications whose time has come.
void settleVerifications(Family& family, Timestamp now);

} // namespace vosa::gateway
