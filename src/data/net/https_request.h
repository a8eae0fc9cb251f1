#pragma once

#include "data/net/http.h"
#include "data/net/worker_node.h"

namespace vosa::data {

// The client's version, as the gateway and the background service are told it.
inline constexpr std::string_view kVersionDate = "20170417";

// One call to the gateway, under way from its construction. It judges nothing in the reply.
class HttpsRequest final : public WorkerNode {
public:
    using Completion = Callback<void(const Result<HttpResponse>&)>;

    // Adds the headers that every call has.
    HttpsRequest(HttpRequest params, Completion completeFunc, Frames frames = Frames::whenFinished);

private:
    Completion completeFunc_;
};

} // namespace vosa::data
