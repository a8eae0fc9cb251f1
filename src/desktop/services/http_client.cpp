/*
 * Sends one HTTP request at a time over a curl multi handle, which keeps connections open between
 * requests. The calling thread drives the transfer itself and sleeps in poll; a stop request wakes
 * it from another thread. Calls to send on one client must not overlap, as they share that handle
 * and its message queue.
 */
#include "desktop/services/http_client.h"

#include "base/c_ptr.h"
#include "base/scope_exit.h"

#include <curl/curl.h>

#include <condition_variable>

namespace vosa::desktop {
namespace {

constexpr std::size_t kLargestReply = 8 << 20;
constexpr long kConnectTimeoutSeconds = 10;
constexpr int kLongestWaitMs = 60'000;

using Headers = CPtr<curl_slist, curl_slist_free_all>;

// Returning a count other than the one given makes curl break off the transfer, which is how a
// reply over the limit ends as a failure. The unnamed size is always 1.
std::size_t gather(const char* bytes, std::size_t, std::size_t count, std::string* body) {
    return body->append(bytes, count).size() <= kLargestReply ? count : 0;
}

Headers headersOf(const HttpRequest& request) {
    curl_slist* list = nullptr;
    if (request.postJson)
        list = curl_slist_append(list, "Content-Type: application/json; charset=utf-8");
    for (const std::string& header : request.headers) {
        // A header with a line break in it would go out as several, so it is left out.
        if (header.find_first_of("\r\n") == std::string::npos)
            list = curl_slist_append(list, header.c_str());
    }
    return Headers(list);
}

// The global setup has to come before any other use of curl.
CURLM* newConnections() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return curl_multi_init();
}

} // namespace

HttpClient::HttpClient(std::filesystem::path caBundle)
    : caBundle_(std::move(caBundle)), connections_(newConnections()) {}

HttpClient::~HttpClient() {
    curl_multi_cleanup(connections_);
}

Result<HttpReply> HttpClient::send(const HttpRequest& request, const std::stop_token& stop) {
    HttpReply reply;
    const Headers headers = headersOf(request);
    const CPtr<CURL, curl_easy_cleanup> transfer(curl_easy_init());
    // The option's value passes through variadic arguments, so its type must be just what curl
    // expects: hence 1L and the casts.
    const auto set = [&](CURLoption option, auto value) { curl_easy_setopt(transfer.get(), option, value); };
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, request.plainAllowed ? "http,https" : "https");
    set(CURLOPT_CAINFO, caBundle_.c_str());
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    set(CURLOPT_USERAGENT, "vosa/" VOSA_VERSION);
    set(CURLOPT_HTTPHEADER, headers.get());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    set(CURLOPT_WRITEFUNCTION, gather);
    set(CURLOPT_WRITEDATA, &reply.body);
    // Setting the fields also makes the request a POST. Curl does not copy them, so the request
    // must live until the transfer ends.
    if (request.postJson)
        set(CURLOPT_POSTFIELDS, request.postJson->c_str());
    // An empty proxy overrides one from the environment, so requests to this machine go direct.
    if (request.url.starts_with("https://127.0.0.1:"))
        set(CURLOPT_PROXY, "");

    curl_multi_add_handle(connections_, transfer.get());
    // Destruction runs backwards: first the stop callback goes, then the transfer is detached, and
    // only then is it freed, the order that curl asks for.
    const ScopeExit detach([&] { curl_multi_remove_handle(connections_, transfer.get()); });
    const std::stop_callback interrupt(stop, [this] { curl_multi_wakeup(connections_); });
    int running = 0;
    // A wake-up that comes just before the poll is not lost, as curl makes the next poll return at
    // once.
    while (!stop.stop_requested() && curl_multi_perform(connections_, &running) == CURLM_OK && running > 0)
        curl_multi_poll(connections_, nullptr, 0, kLongestWaitMs, nullptr);

    int queued = 0;
    // There is no message when the loop ended before the transfer did, as after a stop; that is
    // reported as an abort.
    const CURLMsg* outcome = curl_multi_info_read(connections_, &queued);
    if (!outcome || outcome->data.result != CURLE_OK)
        return failure("{}", curl_easy_strerror(outcome ? outcome->data.result : CURLE_ABORTED_BY_CALLBACK));
    long status = 0;
    curl_easy_getinfo(transfer.get(), CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
    return reply;
}

// Nobody notifies this local condition, so only the time or a stop ends the wait; the constant
// false makes it sleep on after a spurious wake-up.
void rest(Milliseconds time, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, time, [] { return false; });
}

} // namespace vosa::desktop
