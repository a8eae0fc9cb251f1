#pragma once

#include "data/net/http.h"

#include <filesystem>
#include <optional>

namespace vosa::desktop {

// The host's own requests all look alike: a GET, or a POST of JSON, that gives up in the end.
struct HttpRequest {
    std::string url;
    std::optional<std::string> postJson;
    std::vector<std::string> headers;
    Milliseconds timeout = 20s;
    std::size_t largestBody = 0; // a longer reply is refused before it is read whole; 0 is the largest of any
};

// For a worker thread: it blocks until the reply is whole, or until the stop is requested.
Result<data::HttpResponse> fetch(HttpRequest request, const std::filesystem::path& caBundle,
                                 const std::stop_token& stop);

} // namespace vosa::desktop
