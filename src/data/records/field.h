#pragma once

#include "data/records/permission.h"
#include "data/records/record.h"

#include <nlohmann/json.hpp>

#include <typeinfo>

// How a record's members meet JSON. Only the files that define field tables or decode replies include this.
namespace vosa::data {

// Each `decode` leaves its target alone, and gives false, when the JSON has another type.

bool decode(const Json& json, bool& value);
bool decode(const Json& json, double& value);
bool decode(const Json& json, std::string& value);
bool decode(const Json& json, Id& value);
bool decode(const Json& json, Timestamp& value);
bool decode(const Json& json, Color& value);
bool decode(const Json& json, Level& value);

Json encode(bool value);
Json encode(double value); // a whole number has no fraction
Json encode(const std::string& value);
Json encode(const Id& value);
Json encode(Timestamp value);
Json encode(Color value);
Json encode(Level value);

template <class T>
bool decode(const Json& json, Ref<T>& value) {
    auto record = fromJson<T>(json);
    if (record)
        value = record;
    return record != nullptr;
}

template <class T>
Json encode(const Ref<T>& value) {
    return toJson(*value);
}

// Elements of another type are left out, so that one odd entry does not cost the whole list.
template <class T>
bool decode(const Json& json, std::vector<T>& value) {
    if (!json.is_array() && json != Json::object())
        return false;
    value.clear();
    for (const Json& element : json) {
        if (T decoded{}; decode(element, decoded))
            value.push_back(std::move(decoded));
    }
    return true;
}

template <class T>
Json encode(const std::vector<T>& value) {
    Json list = Json::array();
    for (const T& element : value)
        list.push_back(encode(element));
    return list;
}

template <class T>
bool decode(const Json& json, Maybe<T>& value) {
    T decoded{};
    if (!decode(json, decoded))
        return false;
    value = std::move(decoded);
    return true;
}

template <class T>
Json encode(const Maybe<T>& value) {
    return encode(*value);
}

// One line of a field table.
struct Field {
    std::string_view key;
    const std::type_info& type;
    const void* (*find)(const Record& record); // null when it is absent
    void (*assign)(Record& record, const void* value);
    bool (*read)(Record& record, const Json& json);
    Json (*write)(const void* value);
};

template <auto member>
struct FieldOf;

template <class Owner, class T, T Owner::*member>
struct FieldOf<member> {
    static constexpr Field named(std::string_view key) {
        return {key,
                typeid(T),
                [](const Record& record) -> const void* {
                    const T& value = static_cast<const Owner&>(record).*member;
                    return value ? &value : nullptr;
                },
                [](Record& record, const void* value) {
                    static_cast<Owner&>(record).*member = *static_cast<const T*>(value);
                },
                [](Record& record, const Json& json) { return decode(json, static_cast<Owner&>(record).*member); },
                [](const void* value) { return encode(*static_cast<const T*>(value)); }};
    }
};

// A member whose key is its name, inside a type's `fields`. The name cannot stand in parentheses, being a member's.
// NOLINTNEXTLINE(bugprone-macro-parentheses)
#define VOSA_FIELD(name) FieldOf<&std::remove_cvref_t<decltype(*this)>::name>::named(#name)

} // namespace vosa::data
