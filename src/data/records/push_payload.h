#pragma once

#include "data/records/record.h"

namespace vosa::data {

// What a notification is about.
struct PushView final : Record {
    Maybe<std::string> type;
    Maybe<Id> objectId;

    std::span<const Field> fields() const override;
};

// A level that a rights request can be answered with.
struct RightsOffer final : Record {
    Maybe<std::string> label;
    Maybe<std::string> token;
    Maybe<std::string> value;

    std::span<const Field> fields() const override;
};

struct PushButton final : Record {
    Ref<RightsOffer> control;
    Ref<RightsOffer> write;

    std::span<const Field> fields() const override;
};

struct PushDetails final : Record {
    Ref<PushView> view;
    Maybe<List<PushButton>> buttons;
    Maybe<std::string> language; // "et", "en" or "ru"

    std::span<const Field> fields() const override;
};

// Where iOS has the message.
struct PushAps final : Record {
    Maybe<std::string> alert;

    std::span<const Field> fields() const override;
};

struct PushPayload final : Record {
    Maybe<std::string> alert;
    Ref<PushAps> aps;
    Ref<PushDetails> details;
    Maybe<std::string> uri;
    Maybe<std::string> push_hash;

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
