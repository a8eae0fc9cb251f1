#pragma once

#include "gateway/gateway.h"
#include "support/driver.h"

#include <nlohmann/json.hpp>

namespace vosa::test {

// The part of an OnlineDriver that must run before its host can be given the addresses.
class StandIn {
protected:
    StandIn(Timestamp start, gateway::Options options);

    HostOptions addressedToIt(HostOptions options) const;

    std::atomic<const TestSys*> clock_ = nullptr;
    std::unique_ptr<gateway::Gateway> gateway_;
};

// A Driver whose host knows a stand-in gateway of its own, with the demo family, on the same clock. Replies take no
// time: each verb returns once every request is either answered and dealt with, or held.
//
//     OnlineDriver driver;
//     driver.rememberSignOn("mari");
//     driver.start(running<app::Application>);
//     driver.holdRoute("PUT /api/devices/{id}");
//     driver.tapText("Save");
//     EXPECT_EQ(driver.lastBody("PUT /api/devices/phone-jaan"), Json({{"name", "Dad"}}));
//     driver.releaseRoute("PUT /api/devices/{id}");
//
// A route is written as for `gateway::matchRoute`, and an empty one stands for all.
class OnlineDriver : private StandIn, public Driver {
public:
    static constexpr int kAlways = std::numeric_limits<int>::max();

    // Nothing runs until `start`.
    explicit OnlineDriver(const HostOptions& options = {}, gateway::Options gatewayOptions = {});
    ~OnlineDriver();

    gateway::Gateway& gateway() const { return *gateway_; }
    gateway::Traffic& traffic() const { return gateway_->traffic(); }

    // Leaves an account's cookie in the protected storage, as an earlier run would have.
    void rememberSignOn(const std::string& account);

    // Answers the host's open sign-on view as this account, and gives the token.
    std::string signOn(const std::string& account, const std::string& previousAccount = {});

    // Makes every token worthless, so that the next call gets a 401.
    void expireSignOn();

    // Each of these lasts until its route is released. A held reply was made before whatever happens meanwhile.
    void holdRoute(std::string route);
    void holdReplies(std::string route);
    void answer(std::string route, int status, std::string body, int times = kAlways);
    void refuse(std::string route, int status = 403, int times = kAlways);
    void cutRoute(std::string route, int times = kAlways); // a failure of the transport
    void releaseRoute(std::string_view route);

    void goOffline() { cutRoute({}); }
    void goOnline() { releaseRoute({}); }

    // What has reached the gateway since the start, or since `forgetRequests`.
    int count(std::string_view route);
    std::vector<gateway::LoggedRequest> requests(std::string_view route = {});
    nlohmann::json lastBody(std::string_view route); // throws if there is no such request
    void forgetRequests();
};

} // namespace vosa::test
