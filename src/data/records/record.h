#pragma once

#include "base/color.h"
#include "base/time.h"
#include "data/records/id.h"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace vosa::data {

using Json = nlohmann::json;

// Stores and screens hold and edit the same record. A null one is absent.
template <class T>
using Ref = std::shared_ptr<T>;

template <class T>
using List = std::vector<Ref<T>>;

// Every field may be absent, which is not false, 0 or empty.
template <class T>
using Maybe = std::optional<T>;

struct Field;

// The base of all that is read from the gateway or kept in a store. A type lists its fields once, in `fields`, and that
// table drives reading, writing and merging.
struct Record {
    Record() = default;
    Record(const Record&) = default;
    Record(Record&&) = default;
    Record& operator=(const Record&) = default;
    Record& operator=(Record&&) = default;
    virtual ~Record() = default;

    virtual std::span<const Field> fields() const = 0;

    // The members that no field took, as JSON texts. They are written back as they came.
    std::map<std::string, std::string, std::less<>> extra;
};

// A record of which the app reads nothing by name.
struct OpenRecord final : Record {
    std::span<const Field> fields() const override;
};

// Deeper than anything that is meant seriously, and far from the end of the stack.
inline constexpr int kDeepestNesting = 64;

// Discarded when the text is no JSON, or is nested too deeply.
Json parseJson(std::string_view text, int deepestNesting = kDeepestNesting);

// On one line. Broken UTF-8 is replaced.
std::string jsonText(const Json& json);

// Takes over the members of a JSON object, or of `[]`. Null is absent, and clears nothing. False for anything else.
bool readInto(Record& record, const Json& json);

Json toJson(const Record& record);

// Copies the fields that are present, key by key, between records of any two types. Nested records end up shared.
void merge(Record& target, const Record& source);

// Whether the two would be written alike.
bool sameContent(const Record& a, const Record& b);

// Whether the two lists would be written alike.
template <class T>
bool sameContents(std::span<const Ref<T>> a, std::span<const Ref<T>> b) {
    return std::ranges::equal(
        a, b, [](const Ref<T>& x, const Ref<T>& y) { return x == y || (x && y && sameContent(*x, *y)); });
}

// Null when the JSON is no object.
template <class T>
Ref<T> fromJson(const Json& json) {
    auto record = std::make_shared<T>();
    return readInto(*record, json) ? record : nullptr;
}

// A record of another type with the same fields: a device as a person, say.
template <class T>
Ref<T> convert(const Record& source) {
    auto record = std::make_shared<T>();
    merge(*record, source);
    return record;
}

// Gives the second record, which is empty, the first one's content with nothing shared.
void copyDeeply(const Record& source, Record& copy);

template <class T>
Ref<T> deepCopy(const T& source) {
    auto copy = std::make_shared<T>();
    copyDeeply(source, *copy);
    return copy;
}

// For reading a list that may be absent.
template <class T>
std::span<const T> orEmpty(const Maybe<std::vector<T>>& list) {
    return list ? std::span<const T>(*list) : std::span<const T>();
}

// For writing into a field that may be absent: makes it, empty, if it is.
template <class T>
T& ensure(Maybe<T>& field) {
    return field ? *field : field.emplace();
}

template <class T>
T& ensure(Ref<T>& field) {
    return *(field ? field : field = std::make_shared<T>());
}

} // namespace vosa::data
