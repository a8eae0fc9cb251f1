#pragma once

#include "base/callback.h"
#include "data/records/record.h"

#include <algorithm>

namespace vosa::data {

class DataManager;

// The base of the data manager's parts, each of which has the operations of one topic.
class Topic {
public:
    explicit Topic(DataManager& manager) : manager_(manager) {}
    Topic(const Topic&) = delete;

protected:
    DataManager& manager_;
};

// What becomes of a record that is handed back.
enum class Save {
    no,    // a new one is completed, but neither stored nor registered
    later, // the store's file gets it with the next save
    now,
};

enum class Failure {
    transport, // no reply: the request is kept and sent again later, so `done` may still follow
    refusal,   // a status above 300, a reply with `message`, or nothing could be sent
};

// Completions run in a later frame, and can run twice: after a resend, and after the replay that follows a sign-on.
using Done = Callback<void()>;
using Failed = Callback<void(Failure)>;

template <class T>
using Got = Callback<void(const T&)>;

// The first record of a list that a test holds for, or null.
template <class Records, class Test>
std::ranges::range_value_t<Records> findFirst(const Records& records, Test test) {
    const auto found = std::ranges::find_if(records, [&test](const auto& record) { return test(*record); });
    return found == std::ranges::end(records) ? nullptr : *found;
}

template <class Records>
std::ranges::range_value_t<Records> findItem(const Records& records, const Maybe<Id>& id) {
    return findFirst(records, [&id](const auto& record) { return same(record.id, id); });
}

template <class Range, class T>
bool holds(const Range& range, const T& element) {
    return std::ranges::find(range, element) != std::ranges::end(range);
}

// A number for a record that the gateway does not know yet. Both ends are included.
Id randomId(std::int64_t least, std::int64_t most);

} // namespace vosa::data
