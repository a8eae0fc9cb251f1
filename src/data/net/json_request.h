#pragma once

#include "data/net/http.h"
#include "data/net/worker_node.h"
#include "data/records/record.h"
#include "host/filesystem.h"

#include <nlohmann/json.hpp>

namespace vosa::data {

// A plain request whose reply, with status 200, is decoded as JSON on the worker. The gateway is not called this way.
// A `cookie` is the sign-on cookie, for an address that needs it.
class JsonRequest final : public WorkerNode {
public:
    using Completion = Callback<void(const Result<Json>&)>;

    // Stays in its parent until its owner removes it.
    static std::shared_ptr<JsonRequest> urlJson(std::string address, Completion completeFunc);

    // Also keeps the reply, if it decodes, as a file of the documents folder. A reply longer than `largestBody` bytes
    // (0: the largest of any) is refused before it is read whole.
    static std::shared_ptr<JsonRequest> urlJsonCached(std::string address, const std::string& fname, std::string cookie,
                                                      Completion completeFunc, std::size_t largestBody = 0);

    static std::shared_ptr<JsonRequest> httpRequest(HttpRequest request, Completion completeFunc);

    // These two send a form, and remove themselves.
    static std::shared_ptr<JsonRequest> httpPost(std::string address, const Json& form, std::string cookie,
                                                 Completion completeFunc);
    static std::shared_ptr<JsonRequest> httpPut(std::string address, const Json& form, std::string cookie,
                                                Completion completeFunc);

    JsonRequest(HttpRequest request, std::optional<host::Path> cache, Afterwards afterwards, Completion completeFunc);

    Json json = Json::object(); // the reply, once there is one

private:
    Completion completeFunc_;
};

enum class TopLevelNames { plain, bracketed };

// "name=a+b%26c&[user][id]=5"
std::string formText(const Json& form, TopLevelNames names = TopLevelNames::plain);

} // namespace vosa::data
