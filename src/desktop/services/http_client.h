#pragma once

#include "base/result.h"
#include "base/time.h"

#include <filesystem>
#include <optional>
#include <stop_token>
#include <vector>

namespace vosa::desktop {

struct HttpRequest {
    std::string url;
    std::optional<std::string> postJson; // without it, a GET
    std::vector<std::string> headers;
    Milliseconds timeout = 20s;
    bool plainAllowed = false; // http too, for what is public
};

struct HttpReply {
    int status = 0;
    std::string body;
};

// The host's own requests, over verified HTTPS. A client keeps its connections, and serves one worker thread at a time.
class HttpClient {
public:
    explicit HttpClient(std::filesystem::path caBundle);
    HttpClient(const HttpClient&) = delete;
    ~HttpClient();

    // Blocks until the reply is whole, or until the stop is requested.
    Result<HttpReply> send(const HttpRequest& request, const std::stop_token& stop);

private:
    std::filesystem::path caBundle_;
    void* connections_;
};

// Waits that long, or until the stop is requested.
void rest(Milliseconds time, const std::stop_token& stop);

} // namespace vosa::desktop
