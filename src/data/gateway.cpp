/*
 * Frames the requests to the gateway and sorts what comes back. A transport failure ends in the
 * call's own failed and perhaps the unreachable signal; a 401 leads to the sign-on; any other
 * answer that is not a refusal emits reachable. Each response, refusals included, then goes to
 * replied. The session's cookie is sent with each call and also decides which queued calls are
 * dropped after a change of account.
 */
#include "data/gateway.h"

#include "base/strings.h"
#include "data/data_manager.h"
#include "data/reply.h"

namespace vosa::data {
namespace {

constexpr int kUnauthorized = 401;

// Staging shares the live servers. A deployment gives the real addresses.
std::string origin(const std::string& configured, std::string_view service) {
    if (!configured.empty())
        return configured;
    return fmt::format("https://{}{}.kovira.example", service, host::inDevelopment() ? "-dev" : "");
}

std::string baseAddress() {
    return origin(host::services().deployment.gatewayOrigin, "gateway") +
           (host::inStaging() ? "/rest/Service/vosa-staging" : "/rest/Service/vosa");
}

} // namespace

Gateway::Gateway(DataManager& manager, scene::Node& node)
    : Topic(manager), baseurl(baseAddress()),
      logoutURL(origin(host::services().deployment.signOnOrigin, "login") + "/sso2/UI/Logout"), requests_(node) {}

Weak<HttpsRequest> Gateway::send(Call call, Callback<void(const Reply&)> replied) {
    HttpRequest request{.url = call.url.empty() ? baseurl + call.path : call.url,
                        .method = call.method,
                        .body = std::move(call.body),
                        .cookie = manager_.session.authCookie(),
                        .largestBody = kLargestReply,
                        .decodesJson = true};

    // The body has already moved into the request, so the copy of call held here serves only for
    // its callbacks, notice and frames. signedOn is taken now, to be compared with the session
    // when the response comes.
    const auto completed = [this, call, replied,
                            signedOn = manager_.session.isAuthenticated()](const Result<HttpResponse>& response) {
        // What a failure shows, the notice or the sign-on, may wait for frames that nothing else asks for.
        if (call.frames == HttpsRequest::Frames::leftToResult && (!response || response->isRefusal()))
            host::requestRepaint();
        if (!response) {
            call.failed(Failure::transport);
            if (call.notice == Call::Notice::shown)
                showInternetError(response.error());
            return;
        }
        // What was under way at a logout must not be replayed for whoever signs on next.
        const bool outlivedLogout = signedOn && !manager_.session.isAuthenticated();
        // Signed on at sending but not any more gives the sign-on an empty Done instead of the
        // replay.
        if (response->status == kUnauthorized)
            manager_.session.showAuth(outlivedLogout ? Done() : call.replay);
        else if (!response->isRefusal())
            reachable.emit();
        replied(Reply(*response));
    };
    return requests_.send(std::move(request), completed, call.subject, call.frames);
}

void Gateway::command(Call call, Done done, Failed failed) {
    // The same callback thus serves both kinds of failure: the transport's through the call, a
    // refusal through the handler below. It replaces whatever failed the call came with.
    call.failed = failed;
    send(std::move(call), [done, failed](const Reply& reply) {
        if (reply.succeeded())
            done();
        else
            failed(Failure::refusal);
    });
}

void Gateway::showInternetError(std::string_view error) const {
    if (!isTemporaryFailure(error))
        unreachable.emit();
}

void Gateway::dropCallsOfEarlierAccounts() {
    requests_.dropOthersThan(manager_.session.authCookie());
}

std::string segment(const Id& id) {
    const std::string text = percentEncode(id.text());
    // As a segment of a path, one or two dots alone mean a step and not a name, so such an id has
    // its dots encoded: ".." becomes "%2E%2E".
    return text == "." || text == ".." ? replaceAll(text, ".", "%2E") : text;
}

} // namespace vosa::data
