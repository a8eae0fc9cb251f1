#include "data/net/json_request.h"

#include "base/strings.h"
#include "data/files/savecert.h"

namespace vosa::data {
namespace {

Result<Json> fetch(const HttpRequest& request, const std::optional<host::Path>& cache, const std::stop_token& stop) {
    const auto response = exchange(request, stop);
    if (!response)
        return failure(response);
    if (response->status != 200)
        return failure("The reply has status {}", response->status);

    Json json = parseJson(response->body);
    if (json.is_discarded() || json.is_null())
        return failure("The reply is not JSON");
    if (const Result<> written = cache ? cache->writeAll(response->body) : Result<>(); !written)
        return failure(written);
    return json;
}

std::string formValue(const Json& value) {
    const std::string text = value.is_string() ? value.get<std::string>() : jsonText(value);
    return replaceAll(percentEncode(replaceAll(text, "\n", "\r\n")), "%20", "+");
}

std::string formFields(const Json& form, const std::string& prefix, TopLevelNames names) {
    std::vector<std::string> fields;
    for (const auto& [key, value] : form.items()) {
        const bool isBare = names == TopLevelNames::plain && !value.is_structured();
        const std::string name = isBare ? key : fmt::format("{}[{}]", prefix, key);
        fields.push_back(value.is_structured() ? formFields(value, name, TopLevelNames::bracketed)
                                               : fmt::format("{}={}", name, formValue(value)));
    }
    return fmt::format("{}", fmt::join(fields, "&"));
}

HttpRequest formRequest(std::string method, std::string address, std::string form, std::string cookie) {
    return {.url = std::move(address),
            .method = std::move(method),
            .headers = {"Content-Type: application/x-www-form-urlencoded"},
            .body = std::move(form),
            .cookie = std::move(cookie)};
}

} // namespace

JsonRequest::JsonRequest(HttpRequest request, std::optional<host::Path> cache, Afterwards afterwards,
                         Completion completeFunc)
    : WorkerNode("json request", Frames::whileWaiting, afterwards), completeFunc_(std::move(completeFunc)) {
    request.caBundle = caBundle();
    start([this, request = std::move(request), cache = std::move(cache)](const std::stop_token& stop) -> Finish {
        return [this, reply = fetch(request, cache, stop), isCached = cache.has_value()] {
            if (reply)
                json = *reply;
            else if (isCached)
                host::log("ERROR: could not load url_json_2 for some reason");
            completeFunc_(reply);
        };
    });
}

std::shared_ptr<JsonRequest> JsonRequest::urlJson(std::string address, Completion completeFunc) {
    return httpRequest({.url = std::move(address)}, std::move(completeFunc));
}

std::shared_ptr<JsonRequest> JsonRequest::urlJsonCached(std::string address, const std::string& fname,
                                                        std::string cookie, Completion completeFunc,
                                                        std::size_t largestBody) {
    HttpRequest request{.url = std::move(address),
                        .headers = {"Content-Type: application/json"},
                        .cookie = std::move(cookie),
                        .largestBody = largestBody};
    return scene::make<JsonRequest>(std::move(request), host::documents(fname), Afterwards::stays,
                                    std::move(completeFunc));
}

std::shared_ptr<JsonRequest> JsonRequest::httpRequest(HttpRequest request, Completion completeFunc) {
    return scene::make<JsonRequest>(std::move(request), std::nullopt, Afterwards::stays, std::move(completeFunc));
}

std::shared_ptr<JsonRequest> JsonRequest::httpPost(std::string address, const Json& form, std::string cookie,
                                                   Completion completeFunc) {
    return scene::make<JsonRequest>(formRequest("POST", std::move(address), formText(form), std::move(cookie)),
                                    std::nullopt, Afterwards::removesItself, std::move(completeFunc));
}

std::shared_ptr<JsonRequest> JsonRequest::httpPut(std::string address, const Json& form, std::string cookie,
                                                  Completion completeFunc) {
    return scene::make<JsonRequest>(
        formRequest("PUT", std::move(address), formText(form, TopLevelNames::bracketed), std::move(cookie)),
        std::nullopt, Afterwards::removesItself, std::move(completeFunc));
}

std::string formText(const Json& form, TopLevelNames names) {
    return formFields(form, {}, names);
}

} // namespace vosa::data
