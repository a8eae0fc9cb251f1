/*
 * Fills in the program's own headers and hands the request to the data layer's exchange, whose
 * result it returns as it is. The request is a copy, so the added headers don't reach the
 * caller's. Having a body makes it a POST, even when that body is empty.
 */
#include "desktop/services/fetch.h"

namespace vosa::desktop {

Result<data::HttpResponse> fetch(HttpRequest request, const std::filesystem::path& caBundle,
                                 const std::stop_token& stop) {
    request.headers.emplace_back("User-Agent: vosa/" VOSA_VERSION);
    if (request.postJson)
        request.headers.emplace_back("Content-Type: application/json; charset=utf-8");
    return data::exchange({.url = request.url,
                           .method = request.postJson ? "POST" : "GET",
                           .headers = request.headers,
                           .body = request.postJson.value_or(""),
                           .caBundle = caBundle,
                           .timeout = request.timeout,
                           .largestBody = request.largestBody},
                          stop);
}

} // namespace vosa::desktop
