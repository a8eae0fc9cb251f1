/*
 * Runs an app against a gateway in the same process, and makes the outcome of its requests
 * repeatable. The gateway starts first, because the host is built with its address and
 * certificate; the host's clock is then lent back to it. Tests bend the traffic by injecting a
 * rule for a route. The methods that read or clear the log first call `finishWork`, so that
 * requests still under way are counted.
 */
#include "support/online_driver.h"

#include "data/net/worker_node.h"

namespace vosa::test {

StandIn::StandIn(Timestamp start, gateway::Options options) {
    options.clock = [this, start] {
        // Read once into a local, so that the check and the use see the same pointer. The gateway
        // may ask for the time before the host exists, and gets `start` until then.
        const TestSys* sys = clock_;
        return sys ? sys->timestamp() : start;
    };
    auto started = gateway::Gateway::start(std::move(options));
    if (!started)
        throw std::runtime_error(started.error());
    gateway_ = std::move(*started);
}

HostOptions StandIn::addressedToIt(HostOptions options) const {
    // A bundle that the test chose is kept, and the trust store below follows it.
    if (options.caBundle.empty())
        options.caBundle = gateway_->caFile();
    options.deployment.trustStore = options.caBundle;
    options.deployment.gatewayOrigin = options.deployment.signOnOrigin = gateway_->origin();
    options.deployment.feedbackUrl = gateway_->origin() + "/feedback";
    options.deployment.adFeedOrigin = gateway_->origin();
    return options;
}

OnlineDriver::OnlineDriver(const HostOptions& options, gateway::Options gatewayOptions)
    : StandIn(options.start, std::move(gatewayOptions)), Driver(Program(), addressedToIt(options)) {
    // Possible only here: `host` belongs to `Driver`, which is built after `StandIn`.
    clock_ = &host.sys;
    // Being held changes what `workersBusy` says without bringing the app an event, so the queue
    // is woken for a waiter to look again.
    traffic().onHold([this] { host.events.wake(); });
    // A held request keeps its worker busy. With 3 busy workers and 2 held requests there is still
    // work to wait for; with 3 and 3 there is none.
    workersBusy = [this] { return data::WorkerNode::busyWorkers() > traffic().heldCount(); };
}

// The gateway's threads use the host, so they end before it does.
OnlineDriver::~OnlineDriver() {
    stop();
    // Bases are destroyed in reverse order, so left to itself `gateway_` would outlast the host in
    // `Driver`.
    gateway_.reset();
}

void OnlineDriver::rememberSignOn(const std::string& account) {
    host.credentials.write("authCookie", gateway_->cookieFor(account));
}

std::string OnlineDriver::signOn(const std::string& account, const std::string& previousAccount) {
    const std::string token = gateway_->tokenFor(account);
    // Throws if no sign-on view is open. For "mari" after "jaan" the profiles are "profile-jaan"
    // and "profile-mari"; with no previous account the first is empty, without the prefix.
    host.authenticators.with(&FakeAuthenticator::open)
        .signOn({token, previousAccount.empty() ? "" : "profile-" + previousAccount, "profile-" + account});
    // The result is only queued so far; a frame lets the app receive it.
    pass(kFrame);
    return token;
}

void OnlineDriver::expireSignOn() {
    gateway_->edit([](nlohmann::json& state) { state.at("sessions").clear(); });
}

void OnlineDriver::holdRoute(std::string route) {
    traffic().inject(std::move(route), {.hold = true});
}

void OnlineDriver::holdReplies(std::string route) {
    traffic().inject(std::move(route), {.holdReply = true});
}

void OnlineDriver::answer(std::string route, int status, std::string body, int times) {
    traffic().inject(std::move(route), {.answer = gateway::Reply{status, std::move(body)}, .times = times});
}

void OnlineDriver::refuse(std::string route, int status, int times) {
    answer(std::move(route), status, R"({"message": "Refused for the test"})", times);
}

void OnlineDriver::cutRoute(std::string route, int times) {
    traffic().inject(std::move(route), {.drop = true, .times = times});
}

void OnlineDriver::releaseRoute(std::string_view route) {
    // Lets requests on their way reach the hold before it is lifted. The second call then waits
    // until those released are dealt with.
    finishWork();
    traffic().release(route);
    finishWork();
}

int OnlineDriver::count(std::string_view route) {
    return static_cast<int>(requests(route).size());
}

std::vector<gateway::LoggedRequest> OnlineDriver::requests(std::string_view route) {
    finishWork();
    return traffic().requests(route);
}

// Takes the latest request on the route. A body that is not JSON makes `parse` throw.
nlohmann::json OnlineDriver::lastBody(std::string_view route) {
    const auto arrived = requests(route);
    if (arrived.empty())
        throw std::runtime_error(fmt::format("No request came for '{}'", route));
    return nlohmann::json::parse(arrived.back().body);
}

void OnlineDriver::forgetRequests() {
    finishWork();
    traffic().clearLog();
}

} // namespace vosa::test
