#include "base/strings.h"
#include "content/ads/ad_loader.h"
#include "content/package_test.h"
#include "support/processor_time.h"

namespace vosa::content {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The {key} part is a pattern, so one string serves to count, refuse, cut and release the feed's
// requests.
constexpr std::string_view kFeedRoute = "GET /api/public/app/{key}/ads";

class AdLoaderTest : public PackageTest {
protected:
    // The splash is offered here for each test, but the package is not: a test that doesn't offer
    // it gets a failed package download.
    AdLoaderTest() { offered("spring.jpg", test::pngOf(test::plainPicture({48, 48}, {0, 255, 0}))); }

    // One ad, whose files the stand-in serves unless told otherwise.
    std::string publishAd(const std::string& md5 = {}) {
        // The zip's name is taken from the package's true digest even when another md5 is passed
        // in. Doubled braces come out of fmt as single ones, so the feed holds the text {ads},
        // which stands for the server's ads address.
        const std::string digest = md5.empty() ? md5Hex(package) : md5;
        publish(fmt::format(R"([{{"id": 7, "name": "Spring", "md5": "{}", "zip": "{{ads}}/{}.zip",
                                 "splash": "{{ads}}/spring.jpg"}}])",
                            digest, md5Hex(package)));
        return digest;
    }

    void publish(const std::string& feed) { offered("feed.json", feed); }

    // Files and feed must be offered before this call, because it returns only after the work
    // begun by the loader has finished, apart from routes that are held.
    AdLoader& start() {
        loader = driver.root().add<AdLoader>(AdLoader::Listener{
            .adsupdated = [this] { heard.emplace_back("updated"); },
            .adpercent = [this](double fraction) { heard.push_back(fmt::format("{}", fraction)); },
            .adsfailed = [this] { heard.emplace_back("failed"); },
        });
        driver.finishWork();
        return *loader;
    }

    // Reading also empties the list, so consecutive checks don't see the same calls twice.
    std::vector<std::string> told() { return std::exchange(heard, {}); }
    std::vector<std::string> events() { return std::exchange(driver.host.analytics.events, {}); }

    const std::string package = packageOf("rectangle 255 0 0");
    std::shared_ptr<AdLoader> loader;
    std::vector<std::string> heard;
};

TEST_F(AdLoaderTest, ANewAdIsFetchedWithItsSplashAndReportedInHalves) {
    offered(package);
    const std::string md5 = publishAd();
    start();

    EXPECT_EQ(loader->adfeed().url, origin + "/api/public/app/5f0c3d9e8a7b4c21a6e3f9d2b8c1e4a7/ads");
    EXPECT_EQ(loader->adfeed().loadamount, 2);
    // The package and the splash are one half each, giving 0.5 and 1; the second 1 comes with the
    // completed update.
    EXPECT_THAT(told(), ElementsAre("0.5", "1", "1", "updated"));
    EXPECT_EQ(driver.host.documents.read(md5 + ".zip"), package);
    EXPECT_TRUE(host::documents(md5 + ".jpg").exists());
    EXPECT_EQ(data::parseJson(driver.host.documents.read("adfeed.json")), loader->adfeed().json);
    EXPECT_EQ(loader->adfeed().json.at(0).at("zip"), origin + "/ads/" + md5 + ".zip");
    // The order is left open because two downloads run in the same update.
    EXPECT_THAT(events(), testing::UnorderedElementsAre("Ads|Feed update|Started|0", "Ads|Feed update|Completed|0",
                                                        "Ads|Ad load|Started|0", "Ads|Splash load|Started|0",
                                                        "Ads|Ad load|Completed|0", "Ads|Splash load|Completed|0"));

    // Nothing is new after a resume, and nothing is fetched again.
    driver.forgetRequests();
    // The feed itself is requested again, but with both files stored there is only the final 1 and
    // no "updated".
    loader->postResume();
    driver.finishWork();
    EXPECT_THAT(told(), ElementsAre("1"));
    EXPECT_EQ(driver.count("GET /ads/{file}"), 0);
    EXPECT_EQ(driver.count(kFeedRoute), 1);
}

TEST_F(AdLoaderTest, AFailedPackageStillCompletesTheUpdateAndIsFetchedAgainNextTime) {
    const std::string md5 = publishAd();
    // Holding the package's route lets the splash finish alone, which shows as one half of the
    // work.
    driver.holdRoute("GET /ads/" + md5 + ".zip");
    start();
    EXPECT_THAT(told(), ElementsAre("0.5"));

    driver.releaseRoute("GET /ads/" + md5 + ".zip");
    // The failed download still counts as done, so the fraction reaches 1 and the update is
    // reported.
    EXPECT_THAT(told(), ElementsAre("1", "updated"));
    EXPECT_THAT(events(), testing::Contains("Ads|Ad load|Failed|0"));
    EXPECT_FALSE(host::documents(md5 + ".zip").exists());

    offered(package);
    driver.forgetRequests();
    loader->postResume();
    driver.finishWork();
    // Only the package is missing now, so that one file is the whole of the work: 1 for it and 1
    // for the completed update.
    EXPECT_THAT(told(), ElementsAre("1", "1", "updated"));
    EXPECT_EQ(driver.requests("GET /ads/{file}").size(), 1u);
    EXPECT_TRUE(host::documents(md5 + ".zip").exists());
}

TEST_F(AdLoaderTest, AFeedThatFailsAtStartIsTriedAgainEveryTenSeconds) {
    publishAd();
    offered(package);
    // The refusal stays in force until the route is released, so the first retry fails as well.
    driver.refuse(std::string(kFeedRoute), 500);
    start();
    EXPECT_THAT(told(), ElementsAre("failed"));
    EXPECT_THAT(events(), ElementsAre("Ads|Feed update|Started|0", "Ads|Feed update|Failed|0"));

    // The timer asks for no frames: it waits for the first that comes after its time.
    driver.pass(AdLoader::kRetryTime - 100ms);
    driver.frame();
    EXPECT_EQ(driver.count(kFeedRoute), 1);
    // The clock goes from 100 ms before the retry to 100 ms after it, so exactly one more request
    // is due.
    driver.pass(200ms);
    driver.frame();
    EXPECT_EQ(driver.count(kFeedRoute), 2);
    EXPECT_THAT(told(), ElementsAre("failed"));

    driver.releaseRoute(kFeedRoute);
    driver.pass(AdLoader::kRetryTime + 200ms);
    driver.frame();
    driver.finishWork();
    EXPECT_THAT(told(), ElementsAre("0.5", "1", "1", "updated"));
}

// A feed larger than any is refused before it is read whole, and one kept from before that is as large is not read at
// start: the app thread spends next to nothing on either.
TEST_F(AdLoaderTest, AFeedLargerThanAnyIsNeitherReadNorKept) {
    // Brackets around 33 MiB of spaces are still a valid empty list, so only the size can be the
    // reason for refusing it.
    const std::string huge = "[" + std::string(33 << 20, ' ') + "]";
    publish(huge);
    driver.host.documents.write("adfeed.json", huge);
    // Processor time is measured rather than time on the clock, so waiting doesn't count against
    // the limit.
    const auto before = test::processorTime();
    start();
    EXPECT_LT(test::processorTime() - before, 100ms);
    EXPECT_THAT(told(), ElementsAre("failed"));
    EXPECT_TRUE(driver.host.log.contains("the kept feed adfeed.json is larger than 1048576 bytes"));
    // The kept file is left as it was, neither deleted nor overwritten.
    EXPECT_EQ(driver.host.documents.read("adfeed.json").size(), huge.size());
    EXPECT_TRUE(loader->adfeed().json.is_null());
}

// Only the first 200 items of a feed are gone through: the ad after them is not fetched.
TEST_F(AdLoaderTest, AFeedOfMoreItemsThanAnyGoesThroughTheFirst200) {
    offered(package);
    std::string feed = "[";
    // These items carry no digest or address, so they are nothing to fetch. Each ends in a comma
    // because the real ad follows as item 201.
    for (int i = 0; i < 200; ++i)
        feed += fmt::format(R"({{"name": "Plain {}"}},)", i);
    publish(feed + fmt::format(R"({{"name": "Spring", "md5": "{}", "zip": "{{ads}}/{}.zip"}}])", md5Hex(package),
                               md5Hex(package)));
    const auto before = test::processorTime();
    start();
    EXPECT_LT(test::processorTime() - before, 100ms);
    // With nothing to load the fraction goes straight to 1, and the update still completes.
    EXPECT_THAT(told(), ElementsAre("1", "updated"));
    EXPECT_TRUE(driver.host.log.contains("the feed lists 201 items, of which only the first 200 are read"));
    EXPECT_EQ(loader->adfeed().loadamount, 0);
    EXPECT_EQ(driver.count("GET /ads/{file}"), 0);
}

// One picture download at a time for each host, and not one for every secure address.
TEST_F(AdLoaderTest, NewAdsFromSeveralHostsGetTheirSplashesInOneUpdate) {
    // Both names reach the same server, but the loader sees two different hosts.
    const std::string otherHost = replaceAll(origin, "127.0.0.1", "localhost");
    ASSERT_NE(otherHost, origin);
    std::string feed = "[";
    std::vector<std::string> digests;
    for (const auto& [name, host] : {std::pair{"a", origin}, {"b", otherHost}, {"c", origin}}) {
        // The name goes into the package so that the three digests differ, and with them the
        // stored file names.
        const std::string bytes = packageOf(name);
        digests.push_back(md5Hex(bytes));
        offered(bytes);
        offered(fmt::format("{}.jpg", name), test::pngOf(test::plainPicture({8, 8}, {0, 0, 255})));
        feed += fmt::format(R"({}{{"name": "{}", "md5": "{}", "zip": "{{ads}}/{}.zip", "splash": "{}/ads/{}.jpg"}})",
                            digests.size() > 1 ? "," : "", name, digests.back(), digests.back(), host, name);
    }
    publish(feed + "]");
    start();

    // The third splash's host was busy with the first's.
    for (const auto& [digest, stored] : {std::pair{digests[0], true}, {digests[1], true}, {digests[2], false}}) {
        EXPECT_TRUE(host::documents(digest + ".zip").exists());
        EXPECT_EQ(host::documents(digest + ".jpg").exists(), stored) << digest;
    }
    EXPECT_THAT(told(), testing::Contains("updated"));
    // Three packages and two splashes; the third splash was not requested.
    EXPECT_EQ(driver.count("GET /ads/{file}"), 5);

    // The next update finds the third splash missing, and its host is free by now.
    loader->postResume();
    driver.finishWork();
    EXPECT_TRUE(host::documents(digests[2] + ".jpg").exists());
}

TEST_F(AdLoaderTest, ItemsWithoutADigestAndFeedsWithoutAListFetchNothing) {
    // The first feed is an object instead of a list. In the second, one digest has 31 characters,
    // one has 32 but ends in "g", which is no hexadecimal digit, and one item has none at all.
    for (const std::string feed :
         {R"({"ads": []})",
          R"([{"name": "Short", "md5": "0123456789abcdef0123456789abcde", "zip": "{ads}/a.zip"},
                                       {"name": "Odd", "md5": "0123456789abcdef0123456789abcdeg", "zip": "{ads}/a.zip"},
                                       {"name": "Nothing"}])"}) {
        publish(feed);
        start();
        EXPECT_THAT(told(), ElementsAre("1", "updated")) << feed;
        EXPECT_EQ(loader->adfeed().loadamount, 0);
        // Without this the loaders of earlier rounds would stay in the tree and could report into
        // the same list.
        loader->removeSelf();
    }
    EXPECT_EQ(driver.count("GET /ads/{file}"), 0);
}

TEST_F(AdLoaderTest, AResumeTriesAgainAtOnceButNotWithoutAnAddress) {
    publishAd();
    offered(package);
    start();
    // Drops what the first update reported, so that the checks below see the resume alone.
    told();

    driver.cutRoute(std::string(kFeedRoute), 2);
    loader->postResume();
    driver.finishWork();
    // One request from the start, two that were cut and a third try that got through. The cuts are
    // not reported as "failed".
    EXPECT_EQ(driver.count(kFeedRoute), 4);
    EXPECT_THAT(told(), ElementsAre("1"));

    loader->adfeed().url.clear();
    // With no address the resume ends at once with a logged error, so there is no work to wait
    // for.
    loader->postResume();
    EXPECT_EQ(driver.host.log.count("ERROR: feed has no url or filename"), 1);
    EXPECT_THAT(told(), IsEmpty());
}

} // namespace
} // namespace vosa::content
