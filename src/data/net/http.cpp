#include "data/net/http.h"

#include "base/c_ptr.h"
#include "base/scope_exit.h"
#include "base/strings.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

namespace vosa::data {
namespace {

constexpr std::size_t kLargestReply = 256 << 20;

// The body as it comes, refused past its bound.
struct Collected {
    HttpResponse& response;
    std::size_t largest;
};
constexpr int kPollMilliseconds = 1000;

// The library's wordings, of old and of today.
constexpr std::string_view kTemporaryFailures[] = {"timed out", "SSL read: error", "SSL_read:", "Unknown SSL protocol",
                                                   "SSL_ERROR_SYSCALL in connection"};

using HeaderList = CPtr<curl_slist, curl_slist_free_all>;

std::size_t collectBody(const char* data, std::size_t, std::size_t count, void* collected) {
    auto& [response, largest] = *static_cast<Collected*>(collected);
    if (count > largest - std::min(largest, response.body.size()))
        return 0;
    response.body.append(data, count);
    return count;
}

std::size_t collectHeader(const char* data, std::size_t, std::size_t count, void* response) {
    static_cast<HttpResponse*>(response)->headers.emplace_back(data, count);
    return count;
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

HeaderList headerList(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const std::string& line : lines)
        list = curl_slist_append(list, line.c_str());
    return HeaderList(list);
}

void configure(CURL* curl, const HttpRequest& request) {
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method != "GET" || !request.body.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (!request.cookie.empty())
        curl_easy_setopt(curl, CURLOPT_COOKIE, request.cookie.c_str());
    if (const auto& pem = request.caBundle.pem) {
        curl_blob blob{.data = const_cast<char*>(pem->data()), .len = pem->size(), .flags = CURL_BLOB_NOCOPY};
        curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
        curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    } else if (!request.caBundle.file.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, request.caBundle.file.c_str());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    if (contains(request.url, "://127.0.0.1"))
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L); // or a stop would wait for the name resolver
}

// Through the multi interface, whose wait can be cut short.
CURLcode perform(CURL* curl, const std::stop_token& stop) {
    const CPtr<CURLM, curl_multi_cleanup> multi(curl_multi_init());
    curl_multi_add_handle(multi.get(), curl);
    const ScopeExit detach([&] { curl_multi_remove_handle(multi.get(), curl); });
    const std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });

    int count = 0;
    while (!stop.stop_requested() && curl_multi_perform(multi.get(), &count) == CURLM_OK) {
        if (const CURLMsg* ended = curl_multi_info_read(multi.get(), &count))
            return ended->data.result;
        curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
    }
    return CURLE_ABORTED_BY_CALLBACK;
}

// Not every time-out says so, and it is known by these words.
std::string describe(CURLcode code, std::string_view details) {
    const std::string text(details.empty() ? curl_easy_strerror(code) : details);
    return code == CURLE_OPERATION_TIMEDOUT && !isTemporaryFailure(text) ? text + " (timed out)" : text;
}

} // namespace

Result<HttpResponse> exchange(const HttpRequest& request, const std::stop_token& stop) {
    static std::once_flag initialised;
    std::call_once(initialised, curl_global_init, CURL_GLOBAL_DEFAULT);

    if (hasLineBreak(request.cookie) || std::ranges::any_of(request.headers, hasLineBreak))
        return failure("A header holds a line break");

    HttpResponse response;
    char error[CURL_ERROR_SIZE] = {};
    const HeaderList headers = headerList(request.headers);
    const CPtr<CURL, curl_easy_cleanup> curl(curl_easy_init());
    configure(curl.get(), request);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collectBody);
    const std::size_t largest = request.largestBody > 0 ? std::min(request.largestBody, kLargestReply) : kLargestReply;
    Collected collected{response, largest};
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &collected);
    // A body that says its length is refused before it comes.
    curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(largest));
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &response);

    if (const CURLcode code = perform(curl.get(), stop); code != CURLE_OK) {
        if (code == CURLE_FILESIZE_EXCEEDED || code == CURLE_WRITE_ERROR) // the write function refuses only that
            return failure("The reply is larger than {} bytes", largest);
        return failure("{}", describe(code, error));
    }

    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    return response;
}

bool isTemporaryFailure(std::string_view error) {
    return std::ranges::any_of(kTemporaryFailures, [error](auto wording) { return contains(error, wording); });
}

} // namespace vosa::data
