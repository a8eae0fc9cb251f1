/*
 * Downloads pictures on worker threads and stores them as files under the documents root. A
 * UrlImage first claims its domain in a set shared by the whole process, and its worker then uses
 * the file that is there or downloads it. The finish part, back on the app thread, gives the claim
 * up before it reports the file's name. UrlImageView makes no claim and does not look for an
 * existing file; it turns the file just written into a child image.
 */
#include "data/net/url_image.h"

#include "base/strings.h"
#include "data/files/savecert.h"
#include "data/net/http.h"
#include "scene/image.h"

#include <set>

namespace vosa::data {
namespace {

// An error page that comes with a good status says so in its first piece.
constexpr std::size_t kFirstPiece = 16384;
constexpr std::size_t kLongestName = 200;

// This has no lock, so the worker's own code must not touch it: claims are made in the constructor
// and given up in the finish part, on unloading or on destruction.
std::set<std::string>& onGoingConnections() {
    static std::set<std::string> domains;
    return domains;
}

// The host, with its port, followed by "/". The secure scheme is taken off as well, so that each https host is a
// domain of its own.
std::string domainKey(const std::string& address) {
    constexpr std::string_view kSecure = "https://";
    const std::string rest =
        replaceAll(address.starts_with(kSecure) ? address.substr(kSecure.size()) : address, "http://", "");
    const std::size_t slash = rest.find('/');
    return slash == std::string::npos ? rest : rest.substr(0, slash + 1);
}

host::Path cacheFile(const std::string& address, const std::string& customfilename) {
    const std::string derived = replaceAll(replaceAll(address, "http://", ""), "/", "");
    return host::documents(safeFileName(customfilename.empty() ? derived : customfilename));
}

bool isPicture(const HttpResponse& response, UrlImage::Client client) {
    if (client == UrlImage::Client::simple)
        return response.status == 200;
    return !response.isRefusal() && !response.body.empty() &&
           !contains(std::string_view(response.body).substr(0, kFirstPiece), "error occurred");
}

// Runs on the worker thread. A reply that does not pass isPicture() is never written, since a
// later UrlImage would find the file and take it for the picture.
Result<std::string> download(const HttpRequest& request, const host::Path& file, UrlImage::Client client,
                             const std::stop_token& stop) {
    const auto response = exchange(request, stop);
    if (!response)
        return failure(response);
    if (!isPicture(*response, client))
        return failure("The reply, with status {}, is no picture", response->status);
    return file.writeAll(response->body).map([&file] { return file.filename(); });
}

} // namespace

UrlImage::UrlImage(const std::string& address, Completion completeFunc, const std::string& customfilename,
                   Client client)
    : WorkerNode("url_image", client == Client::simple ? Frames::whileWaiting : Frames::whenFinished,
                 Afterwards::removesItself),
      completeFunc_(std::move(completeFunc)) {
    if (!onGoingConnections().insert(domainKey(address)).second) {
        completeFunc_(failure("The domain is busy"));
        return;
    }
    // Set only after the claim has succeeded. A download that was turned away keeps an empty key,
    // so its destructor cannot give up the claim of the one that is running.
    domainKey_ = domainKey(address);

    const HttpRequest request{.url = address, .caBundle = caBundle()};
    start([this, request, client, file = cacheFile(address, customfilename)](const std::stop_token& stop) -> Finish {
        const auto name = file.exists() ? file.filename() : download(request, file, client, stop);
        return [this, name, client, address = request.url] {
            // Comes before the callback, so that the callback can start the next download from the
            // same host.
            releaseDomain();
            if (!name && client == Client::simple)
                host::log("ERROR, could not load url:\t{}", address);
            completeFunc_(name);
        };
    });
    host::requestRepaint();
}

// Stopping joins the thread, so the domain becomes free only after this worker's exchange has
// ended.
void UrlImage::unload() {
    WorkerNode::unload();
    releaseDomain();
}

// May run several times for one download. The exchange empties the key, so a second call cannot
// remove a claim that another download has made since.
void UrlImage::releaseDomain() {
    if (!domainKey_.empty())
        onGoingConnections().erase(std::exchange(domainKey_, {}));
}

UrlImageView::UrlImageView(const std::string& address, Callback<void()> completeFunc)
    : WorkerNode("url_image", Frames::whileWaiting, Afterwards::stays), completeFunc_(std::move(completeFunc)) {
    const HttpRequest request{.url = address, .caBundle = caBundle()};
    start([this, request, file = cacheFile(address, {})](const std::stop_token& stop) -> Finish {
        // The download is in the capture list, so it runs on the worker while the finish part is
        // being built; only the body runs on the app thread. After a failure nothing is shown and
        // `completeFunc_` does not run.
        return [this, file, name = download(request, file, UrlImage::Client::simple, stop)] {
            if (name)
                showFile(file);
        };
    });
}

void UrlImageView::showFile(const host::Path& file) {
    const auto image = add<scene::Image>(file);
    resize(image->size.width, image->size.height);
    anim.after(10ms, completeFunc_);
}

// Cuts to 200 bytes first and then replaces separators and control bytes: "a/b" becomes "a_b". The
// cast to unsigned keeps the bytes of UTF-8 letters, which could otherwise be negative and count
// as control bytes. Names of nothing but dots get a prefix, so ".." becomes "_.." and an empty
// text "_".
std::string safeFileName(std::string_view text) {
    std::string name(text.substr(0, kLongestName));
    for (char& byte : name) {
        if (byte == '/' || byte == '\\' || static_cast<unsigned char>(byte) < ' ')
            byte = '_';
    }
    return name.find_first_not_of('.') == std::string::npos ? "_" + name : name;
}

} // namespace vosa::data
