/*
 * Turns a request written as "GET /path" into one libcurl exchange and returns its status and
 * body. The fixture's calls build on each other: device and pushes use ok, ok uses as, and as adds
 * the account's cookie and calls send. A failed exchange is not thrown but shows as status 0.
 */
#include "gateway/client.h"

#include "base/c_ptr.h"

#include <curl/curl.h>

namespace vosa::gateway {
namespace {

// Matches libcurl's write callback, whose second argument is always 1. Returning less than was
// received would abort the transfer.
std::size_t append(char* data, std::size_t, std::size_t size, std::string* to) {
    to->append(data, size);
    return size;
}

} // namespace

Answer send(const Gateway& gateway, const std::string& request, const std::string& body, const std::string& cookie) {
    // A request without a space makes the next substr throw.
    const std::string method = request.substr(0, request.find(' '));
    const std::string path = request.substr(method.size() + 1);
    const bool ofService = path.starts_with("/api/") && !path.starts_with("/api/public/app/");
    const std::string url = (ofService ? gateway.baseUrl() : gateway.origin()) + path;

    Answer answer;
    const CPtr<CURL, curl_easy_cleanup> curl(curl_easy_init());
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    // An empty proxy also overrides the proxy settings of the environment.
    curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
    curl_easy_setopt(curl.get(), CURLOPT_CAINFO, gateway.caFile().c_str());
    // Setting a body alone would turn the request into a POST; this keeps PUT and DELETE.
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_COOKIE, cookie.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer.body);
    // libcurl keeps the pointer without copying, so body must outlive the transfer.
    if (!body.empty())
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
    if (curl_easy_perform(curl.get()) == CURLE_OK)
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

// Throws because it runs in a member initializer, before a test body could check anything.
std::unique_ptr<Gateway> mustStart(Options options) {
    auto started = Gateway::start(std::move(options));
    if (!started)
        throw std::runtime_error(started.error());
    return std::move(*started);
}

std::vector<Json> column(const Json& list, const char* key) {
    std::vector<Json> values;
    for (const Json& record : list)
        values.push_back(record.value(key, Json()));
    return values;
}

Answer GatewayTest::as(const std::string& account, const std::string& request, const std::string& body) {
    return send(*gateway_, request, body, account.empty() ? "" : gateway_->cookieFor(account));
}

Json GatewayTest::ok(const std::string& account, const std::string& request, const Json& body) {
    // Null means no body, while an empty object is sent as {}.
    const Answer answer = as(account, request, body.is_null() ? "" : body.dump());
    EXPECT_EQ(answer.status, 200) << request << ": " << answer.body;
    EXPECT_FALSE(answer.json().contains("message")) << request;
    return answer.json();
}

Json GatewayTest::device(const std::string& account, const std::string& id) {
    Json devices = ok(account, "GET /api/devices");
    return recordOf(devices, id);
}

Json GatewayTest::pushes(const std::string& installationId) {
    // With wait=0 the poll answers at once, even when nothing is queued.
    return ok("", "GET /push/" + installationId + "?wait=0");
}

} // namespace vosa::gateway
