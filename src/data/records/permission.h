#pragma once

#include "data/records/record.h"

namespace vosa::data {

// In rising order.
enum class Level { read, control, write, own };

std::string_view levelName(Level level);
std::optional<Level> parseLevel(std::string_view name);

// What I may do with a device.
struct Permission final : Record {
    Maybe<Id> id;
    Maybe<Level> type;
    Maybe<std::string> name; // what I call the device

    std::span<const Field> fields() const override;
};

// What somebody else may do with one of my devices.
struct PermissionEntry final : Record {
    Maybe<Id> id;
    Maybe<Id> deviceId;
    Maybe<std::string> deviceType;
    Maybe<std::string> deviceIdentifier; // its number, with no "+"
    Maybe<bool> deviceOwned;
    Maybe<std::string> groupName;
    Maybe<Id> permissionUserId;
    Maybe<std::string> permissionSubjectName;
    Maybe<Level> permissionType;
    Maybe<bool> permissionWritable;
    Ref<Permission> permission; // has the level of an entry with no deviceIdentifier

    std::span<const Field> fields() const override;
};

// How the owner of a phone can confirm a request.
struct VerificationOption final : Record {
    Maybe<std::string> callAuthMsisdn; // the number to call
    Maybe<double> callAuthTimeout;     // in seconds

    std::span<const Field> fields() const override;
};

struct PermissionRequest final : Record {
    Maybe<Id> id;
    Maybe<std::string> status;
    Maybe<List<VerificationOption>> validOptions;

    std::span<const Field> fields() const override;
};

// The level of a permission that may be absent.
inline Maybe<Level> levelOf(const Ref<Permission>& permission) {
    return permission ? permission->type : std::nullopt;
}

} // namespace vosa::data
