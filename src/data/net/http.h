#pragma once

#include "base/result.h"
#include "base/time.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace vosa::data {

// The authorities that the client trusts: those of a file, or of a bundle held in memory, or else the system's.
struct CaBundle {
    CaBundle() = default;
    CaBundle(std::string file) : file(std::move(file)) {}
    CaBundle(const char* file) : file(file) {}
    CaBundle(const std::filesystem::path& file) : file(file.string()) {}
    explicit CaBundle(std::shared_ptr<const std::string> pem) : pem(std::move(pem)) {}

    bool empty() const { return file.empty() && !pem; }

    std::string file; // a full path
    std::shared_ptr<const std::string> pem;
};

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    std::vector<std::string> headers; // each "Name: value"
    std::string body;
    std::string cookie; // a credential: never logged
    CaBundle caBundle;
    Milliseconds timeout{};      // for the whole exchange; 0 is none
    std::size_t largestBody = 0; // a longer reply is refused before it is read whole; 0 is the largest of any
    bool decodesJson = false;    // the body is decoded as JSON where it is read, off the app thread
};

struct HttpResponse {
    int status = 0;
    std::string body;
    std::vector<std::string> headers; // as received, with their line ends
    // The body as JSON, discarded where it is none, for a request that `decodesJson`.
    std::shared_ptr<const nlohmann::json> json;

    bool isRefusal() const { return status > 300; }
};

// One exchange, for a worker thread: it blocks until there is a reply or `stop` is requested. The peer and its name are
// verified, and redirects are not followed. A failure is one of the transport.
Result<HttpResponse> exchange(const HttpRequest& request, const std::stop_token& stop);

// A time-out or a hiccup of TLS, which the user is not told of.
bool isTemporaryFailure(std::string_view error);

} // namespace vosa::data
