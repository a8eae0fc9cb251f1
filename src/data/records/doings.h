/*
 * Plain records for shopping items, events and messages. Their members are all Maybe, so an absent
 * value stays distinct from an empty text or 0, and `fields` gives the table that ties them to
 * JSON.
 */
#pragma once

#include "data/records/record.h"

namespace vosa::data {

struct ShoppingItem final : Record {
    Maybe<Id> id;
    Maybe<std::string> content;
    Maybe<std::string> status; // "UNDONE" or "DONE"
    Maybe<Timestamp> createdAt;
    Maybe<Id> createdBy;
    Maybe<Timestamp> modifiedAt;
    Maybe<Id> modifiedBy; // who ticked it

    std::span<const Field> fields() const override;
};

struct EventItem final : Record {
    Maybe<Id> id;
    Maybe<std::string> content;
    Maybe<Timestamp> createdAt;
    Maybe<Id> createdBy;
    Maybe<Timestamp> startDate;
    Maybe<Timestamp> remindAt; // 0 and 1 mean none
    Maybe<bool> reminderactive;

    std::span<const Field> fields() const override;
};

struct Receipt final : Record {
    Maybe<Id> deviceId;
    Maybe<std::string> status; // "READ" once that device has shown the message

    std::span<const Field> fields() const override;
};

struct MessageItem final : Record {
    Maybe<Id> id;
    Maybe<std::string> content;
    Maybe<Timestamp> createdAt;
    Maybe<Id> createdBy;
    // A receipt that cannot be read is left out on its own; the others are kept.
    Maybe<List<Receipt>> messageLogs;

    std::span<const Field> fields() const override;
};

} // namespace vosa::data
