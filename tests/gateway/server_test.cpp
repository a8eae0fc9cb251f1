/*
 * Checks the gateway as a server: injected faults, held requests, long polls, shutdown, served
 * files and what survives a restart. Fixture tests share one running gateway between the test
 * thread and requests sent from std::async. They wait with awaitRequests until those requests have
 * arrived before they release, push or stop. The Lifetime tests start their own gateways, because
 * the options or the restart are what they examine.
 */
#include "gateway/art/tile.h"
#include "gateway/client.h"
#include "gateway/state_folder.h"

#include <arpa/inet.h>

#include <fstream>
#include <future>

namespace vosa::gateway {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

using Server = GatewayTest;

int portOf(const Gateway& gateway) {
    // Searches from the end, as the scheme of the origin has a colon too.
    return std::stoi(gateway.origin().substr(gateway.origin().rfind(':') + 1));
}

TEST_F(Server, FaultsSpoilOnlyTheirRouteAndWearOff) {
    Traffic& traffic = gateway_->traffic();
    const std::string rename = "PUT /api/devices/phone-jaan";
    // The two faults on this route apply in the order they were added. The drop is good for one
    // request, so A gets no answer and B gets the busy reply.
    traffic.inject("PUT /api/devices/{id}", {.drop = true, .times = 1});
    traffic.inject("PUT /api/devices/{id}", {.answer = Reply{.status = 503, .body = "busy"}});

    EXPECT_EQ(as("mari", rename, R"({"name":"A"})").status, 0);
    EXPECT_EQ(as("mari", rename, R"({"name":"B"})").body, "busy");
    // Neither faulted request reached the data, and listing the devices is another route, so it
    // works while the fault is still in place.
    EXPECT_EQ(device("mari", "phone-jaan")["permission"]["name"], "Jaan");
    traffic.release("PUT /api/devices/{id}");
    EXPECT_EQ(as("mari", rename, R"({"name":"C"})").status, 200);

    const auto log = traffic.requests(rename);
    // Stops here on a wrong count, since the next lines index the log. Dropped and faulted
    // requests are logged as well, a dropped one with status 0.
    ASSERT_EQ(log.size(), 3);
    EXPECT_THAT((std::array{log[0].status, log[1].status, log[2].status}), ElementsAre(0, 503, 200));
    EXPECT_EQ(log[2].body, R"({"name":"C"})");
    // Header names are found whatever their case.
    EXPECT_THAT(log[2].header("COOKIE"), StartsWith("iPlanetDirectoryPro="));
}

TEST_F(Server, HeldRequestsWaitForTheirOwnRelease) {
    Traffic& traffic = gateway_->traffic();
    traffic.inject("GET /api/user", {.hold = true});
    // The hour is never waited out: release ends a delay just as it ends a hold.
    traffic.inject("GET /api/devices", {.delay = 1h});
    auto user = std::async([&] { return ok("mari", "GET /api/user/"); });
    auto devices = std::async([&] { return as("mari", "GET /api/devices"); });
    // Both requests must have arrived before the first release, so that there is something to let
    // go and the other can be seen to stay held.
    ASSERT_TRUE(traffic.awaitRequests("/api/{any}", 2));

    traffic.release("GET /api/devices");
    EXPECT_EQ(devices.get().status, 200);
    // Edited while the request for the user is held. The new name in its reply shows that the
    // answer is made after the release, not before the hold.
    gateway_->edit([](Json& state) { recordOf(state["accounts"], "user-mari")["name"] = "Maria"; });
    traffic.releaseAll();
    EXPECT_EQ(user.get()["name"], "Maria");
}

TEST_F(Server, APushEndsTheLongPollAndIsHandedOutOnce) {
    auto poll = std::async([&] { return ok("", "GET /push/phone"); });
    // Makes sure the poll is already waiting, so that the push has to wake it and is not simply
    // found in the queue.
    ASSERT_TRUE(gateway_->traffic().awaitRequests("/push/phone"));
    gateway_->push("phone", {{"alert", "Hello"}});
    EXPECT_THAT(column(poll.get(), "alert"), ElementsAre("Hello"));
    // The message went out with the poll, so nothing is left for the next one.
    EXPECT_EQ(pushes("phone"), Json::array());
}

TEST_F(Server, StopsWithoutWaitingForPollsHoldsOrSilentClients) {
    // This client connects and then sends nothing, not even the start of a TLS handshake.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address{AF_INET, htons(portOf(*gateway_)), {htonl(INADDR_LOOPBACK)}};
    ASSERT_EQ(connect(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    gateway_->traffic().inject("/feedback", {.hold = true});
    // The threads use this reference because gateway_ itself is emptied below. send reads the
    // gateway only while it sets up the exchange, so once both requests have arrived the object
    // may go.
    const Gateway& gateway = *gateway_;
    auto poll = std::async([&] { return send(gateway, "GET /push/phone"); });
    auto held = std::async([&] { return send(gateway, "GET /feedback"); });
    ASSERT_TRUE(gateway_->traffic().awaitRequests("", 2));

    const auto before = std::chrono::steady_clock::now();
    gateway_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 3s);
    // The held request ends without an answer when the gateway stops.
    EXPECT_EQ(held.get().status, 0);
    close(silent);
}

TEST_F(Server, ServesPicturesAndGivenFiles) {
    gateway_->serve("/api/public/app/key/ads", "[1]");
    EXPECT_EQ(as("", "GET /api/public/app/key/ads").body, "[1]");
    EXPECT_THAT(as("", "GET /logos/1.png").body, StartsWith("\x89PNG"));
    EXPECT_THAT(as("", "GET /tiles/0/0/0.png").body, StartsWith("\x89PNG"));
    // The town's centre holds far more detail than the open sea.
    EXPECT_GT(as("", "GET /tiles/15/18632/9623.png").body.size(), 5 * drawTile({15, 18632, 9500}).size());
}

TEST_F(Server, ServesTheAdFeedAndItsFilesFromTheirFolder) {
    // The folder does not exist yet, and that gives an empty feed, not an error.
    EXPECT_EQ(as("", "GET /api/public/app/0123/ads").body, "[]");
    create_directories(gateway_->adsFolder());
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is asked for. In the reply {ads} has become the origin followed by /ads.
    std::ofstream(gateway_->adsFolder() / "feed.json") << R"([{"zip": "{ads}/a.zip"}])";
    std::ofstream(gateway_->adsFolder() / "a.zip") << "zip";
    EXPECT_EQ(as("", "GET /api/public/app/0123/ads").json().at(0).at("zip"), gateway_->origin() + "/ads/a.zip");
    EXPECT_EQ(as("", "GET /ads/a.zip").body, "zip");
    // The feed itself, a path that climbs out through an encoded slash, a hidden name and a
    // missing file get the same 404.
    for (const char* refused : {"GET /ads/feed.json", "GET /ads/..%2Fstate.json", "GET /ads/.hidden", "GET /ads/b.zip"})
        EXPECT_EQ(as("", refused).status, 404) << refused;
}

TEST(Lifetime, KeepsStateTokensCertificateAndPortBetweenRuns) {
    const StateFolder folder("");
    auto gateway = mustStart({.stateDir = folder.file("state")});
    const std::string origin = gateway->origin();
    const std::string cookie = gateway->cookieFor("mari");
    const auto authority = readFile(gateway->caFile());
    send(*gateway, "PUT /api/user", R"({"name":"Maria"})", cookie);
    EXPECT_THAT(Gateway::start({.port = portOf(*gateway)}).error(), HasSubstr("not free"));

    // The first gateway has to be gone before the second starts. The assignment alone would start
    // the new one while the old still held the port.
    gateway.reset();
    gateway = mustStart({.stateDir = folder.file("state")});
    EXPECT_EQ(gateway->origin(), origin);
    EXPECT_EQ(readFile(gateway->caFile()), authority);
    EXPECT_EQ(send(*gateway, "GET /api/user", "", cookie).json()["name"], "Maria");
    EXPECT_EQ(readFile(folder.file("state/position.txt")), "59.40122,24.69655,15\n");
    EXPECT_THAT(*readFile(folder.file("state/contacts.vcf")), StartsWith("BEGIN:VCARD\r\n"));
}

TEST(Lifetime, StartsFromAnotherFamilyOrSaysWhyNot) {
    const StateFolder folder("");
    // The clock stands at 500,000 ms, so now-2m becomes 500,000 - 120,000 = 380,000.
    const Options options{.dataFile = folder.file("family.json"), .clock = [] { return fromEpochMs(500'000); }};
    folder.write("family.json", R"({"accounts": [{"id": "u", "account": "a", "usageTermsAcceptedAt": "now-2m"}]})");
    const auto gateway = mustStart(options);
    EXPECT_EQ(send(*gateway, "GET /api/user", "", gateway->cookieFor("a")).json()["usageTermsAcceptedAt"], 380'000);

    // No unit is called x, so the start fails with a reason instead of taking the text as it is.
    folder.write("family.json", R"({"notices": [{"createdAt": "now-2x"}]})");
    EXPECT_THAT(Gateway::start(options).error(), HasSubstr("unit of time"));
}

TEST(Lifetime, ACertificateForAnotherHostFailsTheHandshake) {
    const auto gateway = mustStart({.wrongHostName = true});
    EXPECT_EQ(send(*gateway, "GET /feedback").status, 0);
    // The client gives up during the handshake, before it has sent a request, so the log stays
    // empty.
    EXPECT_TRUE(gateway->traffic().requests().empty());
}

} // namespace
} // namespace vosa::gateway
