/*
 * Gathers the routes of all topics into one sorted table and hands each request to the first
 * pattern that fits. The match is looked up first, because the route itself says whether a
 * logged-out token is good for it. The session check follows, and then the handler runs with
 * userId and params filled in.
 */
#include "gateway/api/routes.h"

namespace vosa::gateway {
namespace {

// Paths outside /api/, such as those of the sign-on server, need no session either, or nobody
// could get a first token.
bool needsCookie(const Request& request) {
    return request.path.starts_with("/api/") && !request.path.starts_with("/api/public/");
}

std::string signedOnUser(const Call& call, bool evenLoggedOut) {
    const Json& sessions = call.family["sessions"];
    const auto session = sessions.find(call.request.token());
    // An unknown token and an ended session get the same answer.
    if (session == sessions.end() || (session->value("ended", false) && !evenLoggedOut))
        throw Refusal{401, "Not signed on"};
    return session->at("userId");
}

} // namespace

Routes allRoutes() {
    Routes all;
    for (const auto topic : {accountRoutes, deviceRoutes, doingsRoutes, geofenceRoutes, internetRoutes, reportRoutes,
                             rightsRoutes, signOnRoutes, tvRoutes, verificationRoutes})
        std::ranges::copy(topic(), std::back_inserter(all));
    // "{" sorts after every letter.
    std::ranges::sort(all, {}, &Route::pattern);
    return all;
}

Json route(const Routes& routes, Call& call) {
    const auto found = std::ranges::find_if(
        routes, [&](const Route& candidate) { return matchRoute(candidate.pattern, call.request).has_value(); });
    if (needsCookie(call.request))
        call.userId = signedOnUser(call, found != routes.end() && found->outlivesLogout);
    // This comes after the session check, so a caller who is not signed on gets 401 for an unknown
    // /api/ address, not 404.
    if (found == routes.end())
        throw Refusal{404, "No such address"};
    call.params = *matchRoute(found->pattern, call.request);
    return found->handler(call);
}

} // namespace vosa::gateway
