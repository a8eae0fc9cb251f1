#include "data/records/record.h"

#include "data/records/field.h"

#include <algorithm>

namespace vosa::data {
namespace {

constexpr int kDeepestNesting = 64;

const Field* findField(const Record& record, std::string_view key) {
    const auto fields = record.fields();
    const auto found = std::ranges::find(fields, key, &Field::key);
    return found == fields.end() ? nullptr : &*found;
}

void forgetExtra(Record& record, std::string_view key) {
    if (const auto found = record.extra.find(key); found != record.extra.end())
        record.extra.erase(found);
}

void readMember(Record& record, std::string_view key, const Json& value) {
    if (value.is_null())
        return;
    if (const Field* field = findField(record, key); field && field->read(record, value))
        forgetExtra(record, key);
    else
        record.extra[std::string(key)] = jsonText(value);
}

} // namespace

std::span<const Field> OpenRecord::fields() const {
    return {};
}

Json parseJson(std::string_view text) {
    bool tooDeep = false;
    const auto watchDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        tooDeep = tooDeep || depth > kDeepestNesting;
        return !tooDeep;
    };
    Json json = Json::parse(text, watchDepth, false);
    return tooDeep ? Json(Json::value_t::discarded) : json;
}

std::string jsonText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool readInto(Record& record, const Json& json) {
    if (!json.is_object())
        return json.is_array() && json.empty();
    for (const auto& [key, value] : json.items())
        readMember(record, key, value);
    return true;
}

Json toJson(const Record& record) {
    Json json = Json::object();
    for (const auto& [key, text] : record.extra)
        json[key] = Json::parse(text);
    for (const Field& field : record.fields()) {
        if (const void* value = field.find(record))
            json[std::string(field.key)] = field.write(value);
    }
    return json;
}

void merge(Record& target, const Record& source) {
    if (&target == &source)
        return;
    for (const auto& [key, text] : source.extra)
        readMember(target, key, Json::parse(text));

    for (const Field& from : source.fields()) {
        const void* value = from.find(source);
        if (!value)
            continue;
        if (const Field* into = findField(target, from.key); into && into->type == from.type) {
            into->assign(target, value);
            forgetExtra(target, from.key);
        } else {
            readMember(target, from.key, from.write(value));
        }
    }
}

bool sameContent(const Record& a, const Record& b) {
    return toJson(a) == toJson(b);
}

void copyDeeply(const Record& source, Record& copy) {
    readInto(copy, toJson(source));
}

} // namespace vosa::data
