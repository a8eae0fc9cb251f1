#include "data/net/https_request.h"

#include "data/files/savecert.h"
#include "data/records/record.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vosa::data {
namespace {

void addFixedHeaders(HttpRequest& request) {
    std::erase_if(request.headers, [](const std::string& line) {
        return line.starts_with("Content-Length:") || line.starts_with("X-Client-Version:");
    });
    if (std::ranges::none_of(request.headers, [](const auto& line) { return line.starts_with("Content-Type:"); }))
        request.headers.emplace_back("Content-Type: application/json; charset=utf-8");
    request.headers.push_back(fmt::format("Content-Length: {}", request.body.size()));
    request.headers.push_back(fmt::format("X-Client-Version: {}", kVersionDate));
}

} // namespace

HttpsRequest::HttpsRequest(HttpRequest params, Completion completeFunc, Frames frames)
    : WorkerNode("https_request", frames, Afterwards::removesItself), completeFunc_(std::move(completeFunc)) {
    addFixedHeaders(params);
    params.caBundle = caBundle();
    start([this, params = std::move(params)](const std::stop_token& stop) -> Finish {
        auto response = exchange(params, stop);
        if (response && params.decodesJson)
            response->json = std::make_shared<const Json>(parseJson(response->body));
        return [this, response = std::move(response)] { completeFunc_(response); };
    });
}

} // namespace vosa::data
