#pragma once

#include "app/common.h"
#include "data/records/person.h"

namespace vosa::app {

enum class Contact { call, sms };

inline bool hasPhone(const data::Person& person) {
    return !person.phone.value_or("").empty();
}

// Hands a member's number to the dialler or to the composer of texts, but not while it is fading or not `allowed`.
std::shared_ptr<scene::Node> makeContactButton(Contact kind, Ref<data::Person> person, Callback<bool()> allowed);

} // namespace vosa::app
