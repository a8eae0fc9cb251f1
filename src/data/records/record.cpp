#include "data/records/record.h"

#include "data/records/field.h"

#include <algorithm>

namespace vosa::data {
namespace {

// Measured apart from the parser, whose callback makes it quadratic in the length of a list.
int nestingOf(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            inString = !inString;
        else if (inString)
            i += text[i] == '\\';
        else if (text[i] == '[' || text[i] == '{')
            deepest = std::max(deepest, ++depth);
        else if (text[i] == ']' || text[i] == '}')
            --depth;
    }
    return deepest;
}

const Field* findField(const Record& record, std::string_view key) {
    const auto fields = record.fields();
    const auto found = std::ranges::find(fields, key, &Field::key);
    return found == fields.end() ? nullptr : &*found;
}

void forgetExtra(Record& record, std::string_view key) {
    if (const auto found = record.extra.find(key); found != record.extra.end())
        record.extra.erase(found);
}

// A null member is an absent one, however deep it lies. The elements of a list keep their places, so a null among
// them stays, but a list ends with its last element that is not null.
Json withoutNulls(const Json& value) {
    if (value.is_object()) {
        Json kept = Json::object();
        for (const auto& [key, member] : value.items()) {
            if (!member.is_null())
                kept[key] = withoutNulls(member);
        }
        return kept;
    }
    if (value.is_array()) {
        Json kept = Json::array();
        for (const Json& element : value)
            kept.push_back(withoutNulls(element));
        while (!kept.empty() && kept.back().is_null())
            kept.erase(kept.size() - 1);
        return kept;
    }
    return value;
}

void readMember(Record& record, std::string_view key, const Json& value) {
    if (value.is_null())
        return;
    if (const Field* field = findField(record, key); field && field->read(record, value))
        forgetExtra(record, key);
    else
        record.extra[std::string(key)] = jsonText(withoutNulls(value));
}

} // namespace

std::span<const Field> OpenRecord::fields() const {
    return {};
}

Json parseJson(std::string_view text, int deepestNesting) {
    return nestingOf(text) > deepestNesting ? Json(Json::value_t::discarded) : Json::parse(text, nullptr, false);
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
