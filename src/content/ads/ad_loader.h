#pragma once

#include "data/records/record.h"
#include "scene/node.h"

#include <nlohmann/json.hpp>

namespace vosa::data {
class JsonRequest;
}

namespace vosa::content {

struct AdItem;

// Keeps the phone's copy of the ad feed: the feed document, and each ad's package and splash picture in the documents
// folder. It fetches them when it is made and after every resume, tells its listener how that goes, and reports each
// step to analytics. Its downloads are nodes under it (or under the container that an update is given), so it works
// only while it is in a tree. Nothing deletes a file that it fetched. App thread only.
class AdLoader final : public scene::Node {
public:
    struct Listener {
        Callback<void()> adsupdated;               // the feed and its files are complete, and something is new
        Callback<void(double fraction)> adpercent; // of the downloads of this update that are done, from 0 to 1
        Callback<void()> adsfailed;                // the feed did not come at start; another try follows
    };

    // What an update waits for.
    struct Batch;

    // One feed and what is under way for it.
    struct Feed {
        std::string url;
        std::string filename;
        data::Json json; // the latest document, or null
        std::shared_ptr<data::JsonRequest> feedloader;
        std::shared_ptr<scene::Node> adloader, splashloader; // the downloads of the current update
        int loadamount = 0;                                  // how many it started
        std::shared_ptr<Batch> batch;                        // dropping it silences the downloads of an earlier update
    };

    // Whether anything new was fetched (or the update was forced), and the document.
    using Completion = Callback<void(bool update, const data::Json& json)>;

    static constexpr Milliseconds kRetryTime = 10s;

    // Reads the cached feed and starts the first update.
    explicit AdLoader(Listener listener);

    void initialize();
    void updatefeed(Feed& feed, Completion completefunction, Callback<void()> failedfunction, bool forceupdate,
                    scene::Node* targetcontainer = nullptr);
    void showcontent(bool newcontent);
    void showerror(Callback<void()> retryfunction);

    // The feed that the ads come from. The list is made once, with the address of the system's feed.
    Feed& adfeed() { return adfeeds_.front(); }
    const std::vector<Feed>& adfeeds() const { return adfeeds_; }

    Listener listener;
    Callback<void()> refresh; // spun as each update starts

private:
    void fetchFiles(Feed& feed, scene::Node& target, bool update, Completion completefunction);
    void loadPackage(Feed& feed, const std::shared_ptr<Batch>& batch, const AdItem& item);
    void loadSplash(Feed& feed, const std::shared_ptr<Batch>& batch, const AdItem& item);
    enum class Download { stored, failed };
    void downloadEnded(Feed& feed, Batch& batch, Download download);
    void checkcomplete(Feed& feed, Batch& batch);
    void updateAfterResume();

    std::vector<Feed> adfeeds_;
};

// Where the system's feed is, from its settings.
std::string adFeedAddress();

} // namespace vosa::content
