#include "gateway/api/call.h"

#include <fmt/format.h>

namespace vosa::gateway {
namespace {

constexpr double kLatestTime = 1e14;

std::vector<std::string> toTexts(const Json& list, const char* what) {
    if (!list.is_array() || !std::all_of(list.begin(), list.end(), std::mem_fn(&Json::is_string)))
        throw Refusal{400, fmt::format("'{}' must be a list of texts", what)};
    return list.get<std::vector<std::string>>();
}

} // namespace

Body::Body(const std::string& text) : json_(Json::parse(text, nullptr, false)) {
    if (!json_.is_object())
        throw Refusal{400, "The body must be a JSON object"};
}

bool Body::has(const char* key) const {
    return json_.contains(key) && !json_[key].is_null() && json_[key] != Json("");
}

std::string Body::text(const char* key) const {
    return member(key, &Json::is_string, "a text");
}

std::string Body::filledText(const char* key) const {
    std::string value = text(key);
    if (value.empty())
        throw Refusal{400, fmt::format("'{}' must not be empty", key)};
    return value;
}

std::string Body::oneOf(const char* key, std::initializer_list<std::string_view> choices) const {
    std::string value = text(key);
    if (std::ranges::find(choices, value) == choices.end())
        throw Refusal{400, fmt::format("'{}' must be one of: {}", key, fmt::join(choices, ", "))};
    return value;
}

bool Body::flag(const char* key) const {
    return member(key, &Json::is_boolean, "true or false");
}

double Body::number(const char* key, double least, double most) const {
    const double value = member(key, &Json::is_number, "a number");
    if (value < least || value > most)
        throw Refusal{400, fmt::format("'{}' must be from {} to {}", key, least, most)};
    return value;
}

std::int64_t Body::time(const char* key) const {
    return static_cast<std::int64_t>(number(key, -kLatestTime, kLatestTime));
}

std::vector<std::string> Body::texts(const char* key) const {
    return toTexts(member(key, &Json::is_array, "a list"), key);
}

const Json& Body::object(const char* key) const {
    return member(key, &Json::is_object, "an object");
}

const Json& Body::member(const char* key, bool (Json::*isKind)() const noexcept, const char* kind) const {
    if (!json_.contains(key) || !(json_[key].*isKind)())
        throw Refusal{400, fmt::format("'{}' must be {}", key, kind)};
    return json_[key];
}

std::vector<std::string> Call::bodyTexts() const {
    return toTexts(Json::parse(request.body, nullptr, false), "body");
}

Json& Call::device(const std::string& id, Level needed) const {
    Json& found = requireBy(family["devices"], "id", id);
    if (levelOn(found, userId) < needed)
        throw Refusal{403, fmt::format("This needs the level '{}' on the device", nameOf(needed))};
    return found;
}

Json& Call::pathDevice(std::string_view type, Level needed) const {
    Json& found = device(params.at("device"), needed);
    if (textOf(found, "type") != type)
        throw Refusal{400, fmt::format("The device is not of the type '{}'", type)};
    return found;
}

Json& Call::provenPhone(const std::string& id, const std::string& hash) const {
    Json* phone = findBy(family["devices"], "hash", hash);
    if (!phone || textOf(*phone, "id") != id)
        throw Refusal{403, "Wrong device or hash"};
    return *phone;
}

Json done() {
    return {{"status", "ok"}};
}

} // namespace vosa::gateway
