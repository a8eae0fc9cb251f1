#include "data/data_test.h"
#include "data/net/json_request.h"
#include "data/net/url_image.h"
#include "data/reply.h"
#include "host/file_handle.h"
#include "support/processor_time.h"

namespace vosa::data {
namespace {

using Requests = FamilyTest;

TEST_F(Requests, FailedOnesAreSentAgainAfterAnyReplyAndAReadOnlyOnce) {
    driver.goOffline();
    manager().doings.allShoppingList(noting("first read"));
    manager().doings.allShoppingList(noting("second read"));
    manager().permissions.requestPermission(*member("peeter"), done, failed);
    manager().permissions.requestPermission(*member("peeter"), done);
    driver.goOnline();
    EXPECT_THAT(told(), ElementsAre("notice", "notice", "transport", "notice", "notice"));

    driver.forgetRequests();
    driver.pass(10s);
    EXPECT_THAT(sent(), IsEmpty());
    driver.refuse("GET /api/user", 500);
    manager().session.me();
    EXPECT_THAT(told(), ElementsAre("second read", "done", "done"));
}

// A reply longer than any operation needs is refused before it is read whole, and costs the app thread next to nothing;
// one within the bound is read as ever.
TEST_F(Requests, AReplyLargerThanAnyOperationNeedsIsRefusedUnread) {
    const std::string route = "GET /api/dashboard/shoppingLists";
    const auto listOf = [](std::size_t bytes) {
        std::string list = R"([{"id":"a","content":"Tea"})";
        while (list.size() < bytes)
            list += R"(,{"id":"b","content":"Milk"})";
        return list + "]";
    };
    driver.answer(route, 200, listOf(256 << 10));
    manager().doings.allShoppingList();
    driver.finishWork();
    ASSERT_FALSE(manager().doings.shoppingItems().empty());
    EXPECT_EQ(manager().doings.shoppingItems()[0]->content, "Tea");

    const std::size_t count = manager().doings.shoppingItems().size();
    driver.releaseRoute(route);
    driver.answer(route, 200, listOf(32 << 20));
    const auto start = test::processorTime();
    manager().doings.allShoppingList(noting("read"));
    driver.finishWork();
    EXPECT_LT(test::processorTime() - start, std::chrono::milliseconds(100));
    EXPECT_THAT(told(), Not(Contains("read")));
    EXPECT_EQ(manager().doings.shoppingItems().size(), count);
}

// The gateway's reply is decoded where it is read: taking it up costs the app thread a fraction of decoding it here.
TEST_F(Requests, AReplyIsDecodedOffTheAppThread) {
    const std::string route = "GET /api/dashboard/shoppingLists";
    std::string list = R"([{"id":"a","content":"Tea"})";
    std::size_t items = 1;
    for (; list.size() < (384 << 10); ++items)
        list += R"(,{"id":"b","content":"Milk","amounts":[1,2,3,4,5,6,7,8]})";
    list += "]";
    driver.answer(route, 200, list);

    auto start = test::processorTime();
    ASSERT_TRUE(parseJson(list).is_array());
    const auto decodingHere = test::processorTime() - start;

    // What the reply holds, against what the list was built of.
    std::optional<std::size_t> count;
    std::string first;
    std::string last;
    manager().gateway.send({.path = "/api/dashboard/shoppingLists"}, [&](const Reply& reply) {
        count = reply.json().size();
        first = reply.json().front().value("content", "");
        last = reply.json().back()["amounts"].dump();
    });
    start = test::processorTime();
    driver.finishWork();
    const auto takingUp = test::processorTime() - start;
    EXPECT_EQ(count, items);
    EXPECT_EQ(first, "Tea");
    EXPECT_EQ(last, "[1,2,3,4,5,6,7,8]");
    EXPECT_LT(takingUp, decodingHere / 2);
}

TEST_F(Requests, AFailedBlockNeverWinsOverALaterUnblock) {
    for (const bool failsLate : {false, true}) {
        const std::string block = "PUT /api/device/{id}/mobiledata/block";
        driver.traffic().inject(block, {.hold = failsLate, .drop = true});
        manager().usage.disableMobileInternet(*member("liis"), Access::blocked);
        driver.forgetRequests();
        manager().usage.disableMobileInternet(*member("liis"), Access::allowed);
        driver.releaseRoute(block);
        manager().session.me();
        EXPECT_EQ(driver.count(block), 0);
        EXPECT_EQ(member("liis")->dataUsage->blocked, false);
    }
}

TEST_F(Requests, OnlyTheFinalStatusCounts) {
    const std::string route = "POST /api/devices/{id}/requestPermission";
    driver.traffic().inject(
        route,
        {.answer = gateway::Reply{.body = R"({"message":null})", .headers = {{"Via", "HTTP 502 proxy"}}}, .times = 1});
    driver.answer(route, 300, "{}", 1);
    driver.traffic().inject(route,
                            {.answer = gateway::Reply{.status = 301, .headers = {{"Location", "/sso2/UI/Login"}}}});
    for (const char* outcome : {"done", "done", "refusal"}) {
        manager().permissions.requestPermission(*member("peeter"), done, failed);
        EXPECT_THAT(told(), ElementsAre(outcome));
    }
}

TEST_F(Requests, AnIdIsOneSegment) {
    for (const auto& [id, sentAs] : {std::pair{"../user?a=b#c", "..%2Fuser%3Fa%3Db%23c"}, {"..", "%2E%2E"}}) {
        manager().devices.deleteDevice(Id(id));
        EXPECT_THAT(sent(), ElementsAre(std::string("DELETE /api/devices/") + sentAs));
    }
}

TEST_F(Requests, OneThatIsRemovedOrOutlivesTheAppIsNotWaitedFor) {
    driver.holdRoute({});
    const auto request = manager().positions.getLocations(done);
    manager().session.me({}, failed);
    driver.finishWork();
    request->removeSelf();
    driver.frame();
    EXPECT_EQ(WorkerNode::busyWorkers(), 1);
    driver.stop();
    EXPECT_EQ(WorkerNode::busyWorkers(), 0);
    EXPECT_THAT(trace, IsEmpty());
}

TEST(TemporaryFailures, AreKnownByOldAndNewWordings) {
    for (const char* error :
         {"Connection timed out after 300000 milliseconds", "SSL read: error:00000000:lib(0)",
          "OpenSSL SSL_read: Connection reset by peer, errno 104", "Unknown SSL protocol error in connection to a",
          "OpenSSL SSL_connect: SSL_ERROR_SYSCALL in connection to a:443"})
        EXPECT_TRUE(isTemporaryFailure(error)) << error;
    for (const char* error :
         {"", "Could not resolve host: a", "SSL certificate problem: unable to get local issuer certificate"})
        EXPECT_FALSE(isTemporaryFailure(error)) << error;
}

TEST(Tls, RefusesAnUnknownAuthorityAndAWrongHostName) {
    const auto trusted = gateway::Gateway::start().value();
    const auto misnamed = gateway::Gateway::start({.wrongHostName = true}).value();
    const auto errorOf = [](gateway::Gateway& server, CaBundle caBundle) {
        const std::size_t before = server.traffic().requests().size();
        const auto response =
            exchange({.url = server.baseUrl() + "/api/public/settings", .caBundle = std::move(caBundle)}, {});
        EXPECT_EQ(server.traffic().requests().size() - before, response ? 1u : 0u);
        return response ? "" : response.error();
    };
    EXPECT_NE(errorOf(*trusted, misnamed->caFile()), "");
    EXPECT_THAT(errorOf(*trusted, {}), testing::HasSubstr("certificate"));
    EXPECT_THAT(errorOf(*misnamed, misnamed->caFile()), testing::HasSubstr("subject name"));
    EXPECT_EQ(errorOf(*trusted, trusted->caFile()), "");

    // A bundle held in memory, as where it could not be copied to a file, is trusted alike.
    const auto inMemory = [](const gateway::Gateway& server) {
        return CaBundle(std::make_shared<const std::string>(host::readFile(server.caFile()).value()));
    };
    EXPECT_EQ(errorOf(*trusted, inMemory(*trusted)), "");
    EXPECT_NE(errorOf(*trusted, inMemory(*misnamed)), "");
    EXPECT_THAT(errorOf(*misnamed, inMemory(*misnamed)), testing::HasSubstr("subject name"));
}

class Downloads : public DataTest {
protected:
    Downloads() { start(); }

    std::shared_ptr<UrlImage> download(const std::string& address, const std::string& file) {
        return driver.root().add<UrlImage>(
            address, [this](const Result<std::string>& name) { trace.push_back(name.value_or("failed")); }, file);
    }

    JsonRequest::Completion noteJson = [this](const Result<Json>& json) {
        trace.push_back(json ? json->dump() : "failed");
    };
    const std::string origin = driver.gateway().origin();
};

TEST_F(Downloads, APictureIsFetchedOnceAndOneAtATime) {
    download(origin + "/logos/1.png", "channel_../1.png");
    download(origin + "/logos/2.png", "busy.png");
    EXPECT_THAT(told(), ElementsAre("failed", "channel_.._1.png"));
    EXPECT_TRUE(host::Bitmap::newFromPath(host::documents("channel_.._1.png")));

    download(origin + "/logos/1.png", "channel_../1.png");
    EXPECT_THAT(told(), ElementsAre("channel_.._1.png"));
    EXPECT_EQ(driver.count("GET /logos/{file}"), 1);
}

TEST_F(Downloads, AFailedOrAbandonedPictureLeavesNoFileAndFreesItsDomain) {
    driver.holdRoute("GET /logos/1.png");
    download(origin + "/logos/1.png", "logo.png")->removeSelf();
    driver.frame();
    driver.forgetRequests();

    for (const std::string& address : {origin + "/missing.png", driver.gateway().serve("/empty.png", ""),
                                       driver.gateway().serve("/page.png", "An error occurred")}) {
        download(address, "logo.png");
        EXPECT_THAT(told(), ElementsAre("failed"));
        EXPECT_EQ(driver.count("GET " + address.substr(origin.size())), 1);
    }
    EXPECT_FALSE(host::documents("logo.png").exists());
}

TEST_F(Downloads, APictureViewTakesItsPicturesSize) {
    const auto view = driver.root().add<UrlImageView>(origin + "/tiles/0/0/0.png", done);
    driver.pass(50ms);
    EXPECT_THAT(told(), ElementsAre("done"));
    EXPECT_EQ(view->width(), 256);
}

TEST_F(Downloads, OnlyJsonThatDecodesReplacesTheCachedFile) {
    for (const auto& [body, outcome] : {std::pair{"[1]", "[1]"}, {"[2", "failed"}}) {
        driver.root().add(
            JsonRequest::urlJsonCached(driver.gateway().serve("/feed.json", body), "feed.json", "a=b", noteJson));
        EXPECT_THAT(told(), ElementsAre(outcome));
        EXPECT_EQ(driver.host.documents.read("feed.json"), "[1]");
    }
    EXPECT_EQ(driver.requests("GET /feed.json").at(0).header("Cookie"), "a=b");
}

TEST_F(Downloads, FormsAreEncodedAndOnlyStatus200Succeeds) {
    const Json form = Json::parse(R"({"name":"a b&c\n","user":{"id":5}})");
    driver.answer("POST /form", 200, "[]");
    driver.answer("PUT /form", 201, "[]");
    driver.root().add(JsonRequest::httpPost(origin + "/form", form, {}, noteJson));
    driver.root().add(JsonRequest::httpPut(origin + "/form", form, {}, noteJson));
    EXPECT_THAT(told(), ElementsAre("[]", "failed"));
    EXPECT_EQ(driver.requests("POST /form").at(0).body, "name=a+b%26c%0D%0A&[user][id]=5");
    EXPECT_EQ(driver.requests("PUT /form").at(0).body, "[name]=a+b%26c%0D%0A&[user][id]=5");
}

} // namespace
} // namespace vosa::data
