/*
 * Brings the ads feed and the files it names into the documents folder and tells a listener how
 * that goes. updatefeed requests the feed, fetchFiles starts a download for each package or splash
 * that is missing, and each end goes through downloadEnded to checkcomplete, which finishes the
 * batch. These steps share the Feed entry, whose loaders and batch the next round replaces. A
 * failed feed goes to the caller's failure function, while a failed file only counts as ended.
 */
#include "content/ads/ad_loader.h"

#include "content/ads/ad_item.h"
#include "content/packages/url_zip_object_2.h"
#include "data/files/json_file.h"
#include "data/net/json_request.h"
#include "data/net/url_image.h"
#include "host/analytics.h"

#include <ranges>

namespace vosa::content {
namespace {

constexpr std::string_view kFeedFile = "adfeed.json";
constexpr std::string_view kFeedPath = "/api/public/app/";

// The app's own, where the settings name no other.
constexpr std::string_view kAppKey = "5faf1f10bf4209489bba4460f65c367c";

// A feed lists a few ads, each in a few hundred bytes: these are far beyond any, and keep what the app thread does with
// a feed, reading the one kept from before at start and going through its items, within a few milliseconds.
constexpr std::size_t kLargestFeed = 1 << 20;
constexpr std::size_t kMostItems = 200;

// The feed kept from before, unless it is larger than any feed may be.
data::Json cachedFeed(const std::string& filename) {
    const host::Path kept = host::documents(filename);
    if (kept.exists()) {
        const auto opened = kept.open(host::OpenMode::read);
        // A file that cannot be opened counts as size 0 and is left to JsonFile::open, while one
        // whose size cannot be read is refused like one that is too large.
        const auto size = opened ? (*opened)->size() : Result<std::size_t>(0);
        if (!size || *size > kLargestFeed) {
            host::log("ERROR: the kept feed {} is larger than {} bytes", filename, kLargestFeed);
            return nullptr;
        }
    }
    return data::JsonFile::open(filename).json;
}

void send(std::string_view action, std::string_view label) {
    host::analytics().sendEvent("Ads", action, label, 0);
}

bool hasAddress(const AdLoader::Feed& feed) {
    return !feed.url.empty() && !feed.filename.empty();
}

// Points at a node that is made after the function that must remove it.
using Slot = std::shared_ptr<Weak<scene::Node>>;

void removeNode(const Slot& slot) {
    if (scene::Node* node = slot->get())
        node->removeSelf();
}

} // namespace

// One round of downloads for a feed. running counts those that have not ended, and update tells
// completefunction whether there is anything new to show. The feed holds the batch and the
// download callbacks point to it weakly, so once another round has replaced it, their late ends
// are ignored.
struct AdLoader::Batch {
    Completion completefunction;
    bool update = false;
    int running = 0;
    bool listing = true; // until each item has been looked at
    bool completed = false;
};

std::string adFeedAddress() {
    const host::Deployment& deployment = host::services().deployment;
    const std::string origin = !deployment.adFeedOrigin.empty()
                                   ? deployment.adFeedOrigin
                                   : fmt::format("https://ads{}.kovira.example", host::inDevelopment() ? "-dev" : "");
    return fmt::format("{}{}{}/ads", origin, kFeedPath, deployment.adAppKey.empty() ? kAppKey : deployment.adAppKey);
}

AdLoader::AdLoader(Listener listener) : Node("AdLoader"), listener(std::move(listener)) {
    // The entry must be there before initialize asks for it, and must stay in place: the callbacks
    // of requests and downloads hold a reference to it.
    adfeeds_.push_back({.url = adFeedAddress(), .filename = std::string(kFeedFile)});
    postResume = [this] { updateAfterResume(); };
    initialize();
}

void AdLoader::initialize() {
    // The kept feed is read first, so that feed.json has the earlier ads while the request runs
    // and after it fails.
    for (Feed& feed : adfeeds_)
        feed.json = cachedFeed(feed.filename);
    // Forced, so that showcontent calls adsupdated even if no file had to be fetched.
    updatefeed(
        adfeed(), [this](bool update, const data::Json&) { showcontent(update); },
        [this] { showerror([this] { initialize(); }); }, /*forceupdate=*/true);
}

// After a resume the feed is asked for again at once, until it comes; without an address there is nothing to ask.
void AdLoader::updateAfterResume() {
    // Not forced: adsupdated is called only when a package or splash was missing.
    updatefeed(
        adfeed(), [this](bool update, const data::Json&) { showcontent(update); },
        [this] {
            // With no address updatefeed calls this function before it returns, so asking again
            // without the test would recurse without end.
            if (hasAddress(adfeed()))
                updateAfterResume();
        },
        false);
}

void AdLoader::updatefeed(Feed& feed, Completion completefunction, Callback<void()> failedfunction, bool forceupdate,
                          scene::Node* targetcontainer) {
    host::log("app.updatefeed(\t{}\t{}", feed.url, feed.filename);
    send("Feed update", "Started");
    refresh();
    if (!hasAddress(feed)) {
        host::log("ERROR: feed has no url or filename");
        return failedfunction();
    }
    if (feed.feedloader) {
        host::log("cleanup previous loader");
        std::exchange(feed.feedloader, nullptr)->cancel();
    }

    scene::Node& target = targetcontainer ? *targetcontainer : *this;
    const auto arrived = [this, &feed, &target, completefunction, failedfunction,
                          forceupdate](const Result<data::Json>& document) {
        // Emptied before either outcome is handled, since failedfunction may call updatefeed at
        // once and set a new loader, which must not be lost.
        std::exchange(feed.feedloader, nullptr)->removeSelf();
        if (!document) {
            send("Feed update", "Failed");
            host::log("ERROR: no data from json thread");
            return failedfunction();
        }
        send("Feed update", "Completed");
        feed.json = *document;
        fetchFiles(feed, target, forceupdate, completefunction);
    };
    feed.feedloader =
        target.add(data::JsonRequest::urlJsonCached(feed.url, feed.filename, {}, guarded(arrived), kLargestFeed));
}

void AdLoader::fetchFiles(Feed& feed, scene::Node& target, bool update, Completion completefunction) {
    for (const auto& container : {feed.adloader, feed.splashloader}) {
        if (container)
            container->removeSelf();
    }
    feed.adloader = target.add<Node>("ad loader");
    feed.splashloader = target.add<Node>("splash loader");
    feed.loadamount = 0;
    feed.batch = std::make_shared<Batch>(Batch{.completefunction = std::move(completefunction), .update = update});

    const data::Json none = data::Json::array();
    // A feed that is no array is read as an empty one, so its batch completes at once with nothing
    // to fetch.
    const data::Json& items = feed.json.is_array() ? feed.json : none;
    if (items.size() > kMostItems)
        host::log("ERROR: the feed lists {} items, of which only the first {} are read", items.size(), kMostItems);
    for (const data::Json& each : items | std::views::take(kMostItems)) {
        const AdItem item = AdItem::of(each);
        if (!item.hasDigest())
            continue;
        // The file is named by the digest, so one that exists is not fetched again, and a changed
        // package is looked for under a new name.
        if (!host::documents(item.packageFile()).exists())
            loadPackage(feed, feed.batch, item);
        if (!host::documents(item.splashFile()).exists())
            loadSplash(feed, feed.batch, item);
    }
    // Until here checkcomplete leaves the batch open, even if a download ends inside the loop and
    // brings running back to 0. The call that follows also completes a feed with nothing missing.
    feed.batch->listing = false;
    checkcomplete(feed, *feed.batch);
}

void AdLoader::loadPackage(Feed& feed, const std::shared_ptr<Batch>& batch, const AdItem& item) {
    // A missing file makes this an update whatever the caller passed.
    batch->update = true;
    ++feed.loadamount;
    ++batch->running;
    host::log("load ad\t{}", item.name);
    send("Ad load", "Started");

    const auto slot = std::make_shared<Weak<Node>>();
    const auto ended = [this, &feed, weakBatch = std::weak_ptr(batch), slot, item](const Result<std::string>& name) {
        const auto batch = weakBatch.lock();
        if (!batch)
            return;
        if (!name) {
            host::log("ad error");
            send("Ad load", "Failed");
            removeNode(slot);
            return downloadEnded(feed, *batch, Download::failed);
        }
        send("Ad load", "Completed");
        host::log("ad loaded:\t{}\t{}", item.name, item.zip);
        removeNode(slot);
        downloadEnded(feed, *batch, Download::stored);
    };
    *slot = feed.adloader->add<UrlZipObject2>(item.zip, guarded(ended), item.packageFile());
}

void AdLoader::loadSplash(Feed& feed, const std::shared_ptr<Batch>& batch, const AdItem& item) {
    batch->update = true;
    ++feed.loadamount;
    // Counted before the download is made, since one that cannot start has ended by the time make
    // returns, and downloadEnded must not take running below 0.
    ++batch->running;
    host::log("load splash\t{}\t{}", item.name, item.splashFile());
    send("Splash load", "Started");

    // A picture download removes itself once it has ended.
    const auto ended = [this, &feed, weakBatch = std::weak_ptr(batch), item](const Result<std::string>& name) {
        const auto batch = weakBatch.lock();
        if (!batch)
            return;
        if (!name) {
            send("Splash load", "Failed");
            return downloadEnded(feed, *batch, Download::failed);
        }
        send("Splash load", "Completed");
        host::log("splash loaded:\t{}\t{}", item.name, item.splashFile());
        downloadEnded(feed, *batch, Download::stored);
    };
    // One that cannot start, since another picture holds its domain, has ended already.
    const auto download =
        scene::make<data::UrlImage>(item.splash, guarded(ended), item.splashFile(), data::UrlImage::Client::simple);
    if (download->isWaiting())
        feed.splashloader->add(download);
}

void AdLoader::downloadEnded(Feed& feed, Batch& batch, Download download) {
    --batch.running;
    // Of 4 downloads, the first one stored leaves 3 running and reports 1 - 3/4 = 0.25. A failed
    // one reports nothing but has lowered running too, so the batch still completes.
    if (download == Download::stored)
        listener.adpercent(1 - static_cast<double>(batch.running) / feed.loadamount);
    checkcomplete(feed, batch);
}

void AdLoader::checkcomplete(Feed& feed, Batch& batch) {
    host::log("checkcomplete\t{}\t{}", batch.running, feed.loadamount);
    // The order of the tests matters: completed is set only once the first two let the batch
    // through, and any later call then returns here, so completefunction runs once.
    if (batch.running > 0 || batch.listing || std::exchange(batch.completed, true))
        return;
    listener.adpercent(1);
    batch.completefunction(batch.update, feed.json);
}

void AdLoader::showcontent(bool newcontent) {
    host::log("app.showcontent()");
    if (newcontent)
        listener.adsupdated();
}

void AdLoader::showerror(Callback<void()> retryfunction) {
    host::log("app.showerror()");
    listener.adsfailed();
    // The wait also keeps a feed without an address, whose failure comes at once, from retrying in
    // a tight loop.
    anim.after(kRetryTime, std::move(retryfunction));
}

} // namespace vosa::content
