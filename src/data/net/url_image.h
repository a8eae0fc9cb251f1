#pragma once

#include "data/net/worker_node.h"
#include "host/filesystem.h"

namespace vosa::data {

// Fetches a picture into the documents folder, unless it is there already, and then removes itself. Only one download
// runs for a host at a time.
class UrlImage final : public WorkerNode {
public:
    enum class Client {
        careful, // also knows an empty reply and an error page, and asks for no frames
        simple,  // takes whatever comes with status 200
    };

    // Gets the file's name. For a busy domain it runs at once, inside the constructor.
    using Completion = Callback<void(const Result<std::string>&)>;

    UrlImage(const std::string& address, Completion completeFunc, const std::string& customfilename = {},
             Client client = Client::careful);
    ~UrlImage() override { releaseDomain(); }

    void unload() override;

private:
    void releaseDomain();

    Completion completeFunc_;
    std::string domainKey_; // while this download holds it
};

// Always downloads, and then shows the picture as its child and takes its size.
class UrlImageView final : public WorkerNode {
public:
    explicit UrlImageView(const std::string& address, Callback<void()> completeFunc = {});

private:
    void showFile(const host::Path& file);

    Callback<void()> completeFunc_;
};

// A text from outside as part of a file's name, directly under the documents root. An ordinary id stays as it is.
std::string safeFileName(std::string_view text);

} // namespace vosa::data
