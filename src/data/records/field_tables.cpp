// The fields of every record, by their keys on the wire and in the stores.

#include "data/records/documents.h"
#include "data/records/field.h"
#include "data/records/push_payload.h"

namespace vosa::data {

// VOSA_FIELD makes the key from the member's own name. Renaming a member therefore changes the key
// on the wire and in the stores, and a value stored under the old name is no longer found. The
// table is static because the span points into it and has to outlive the call. A member that is
// missing from its table is neither read nor written through it.
std::span<const Field> Permission::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id), VOSA_FIELD(type), VOSA_FIELD(name)};
    return kFields;
}

// The flat `permissionType` and the nested `permission` are separate keys; reading one does not
// fill the other.
std::span<const Field> PermissionEntry::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id),
                                        VOSA_FIELD(deviceId),
                                        VOSA_FIELD(deviceType),
                                        VOSA_FIELD(deviceIdentifier),
                                        VOSA_FIELD(deviceOwned),
                                        VOSA_FIELD(groupName),
                                        VOSA_FIELD(permissionUserId),
                                        VOSA_FIELD(permissionSubjectName),
                                        VOSA_FIELD(permissionType),
                                        VOSA_FIELD(permissionWritable),
                                        VOSA_FIELD(permission)};
    return kFields;
}

std::span<const Field> VerificationOption::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(callAuthMsisdn), VOSA_FIELD(callAuthTimeout)};
    return kFields;
}

std::span<const Field> PermissionRequest::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id), VOSA_FIELD(status), VOSA_FIELD(validOptions)};
    return kFields;
}

// A record of its own because the JSON nests it: {"group": {"productId": "P1"}} sets
// `group->productId` of a Device.
std::span<const Field> DeviceGroup::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(productId)};
    return kFields;
}

// `permission` and `group` are Refs. Reading one puts a new record in place of the old and does
// not merge the two, and `assign` copies the pointer, so both devices then share one record.
std::span<const Field> Device::fields() const {
    static constexpr Field kFields[] = {
        VOSA_FIELD(id),   VOSA_FIELD(type),  VOSA_FIELD(userId),        VOSA_FIELD(identifier), VOSA_FIELD(hash),
        VOSA_FIELD(name), VOSA_FIELD(phone), VOSA_FIELD(suggestedName), VOSA_FIELD(permission), VOSA_FIELD(group)};
    return kFields;
}

std::span<const Field> Product::fields() const {
    // `new` is a C++ keyword and cannot name a member, so `isNew` gets its key by hand. {"new":
    // false} sets it to false, while a product without the key leaves it empty. Products tells the
    // two apart: only false counts towards `exists`.
    static constexpr Field kFields[] = {VOSA_FIELD(productId), VOSA_FIELD(type),
                                        VOSA_FIELD(name),      VOSA_FIELD(address),
                                        VOSA_FIELD(owned),     FieldOf<&Product::isNew>::named("new"),
                                        VOSA_FIELD(locatedBy), VOSA_FIELD(contactInfoAvailable),
                                        VOSA_FIELD(devices),   VOSA_FIELD(home)};
    return kFields;
}

std::span<const Field> Placement::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(file), VOSA_FIELD(x), VOSA_FIELD(y), VOSA_FIELD(scale)};
    return kFields;
}

std::span<const Field> Pictures::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(face), VOSA_FIELD(full)};
    return kFields;
}

std::span<const Field> TvShow::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(showName), VOSA_FIELD(showStartTime), VOSA_FIELD(showEndTime)};
    return kFields;
}

// ChannelsDocument keeps a list of these, so the keys are also those of a store.
std::span<const Field> Channel::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(channelId), VOSA_FIELD(channelName), VOSA_FIELD(channelLogoURL),
                                        VOSA_FIELD(locked),    VOSA_FIELD(current),     VOSA_FIELD(tvShows)};
    return kFields;
}

// The first six keys, up to `group`, are spelled as in Device; those from `channels` on are not in
// that table.
std::span<const Field> SetTopBox::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id),
                                        VOSA_FIELD(type),
                                        VOSA_FIELD(identifier),
                                        VOSA_FIELD(name),
                                        VOSA_FIELD(permission),
                                        VOSA_FIELD(group),
                                        VOSA_FIELD(channels),
                                        VOSA_FIELD(current),
                                        VOSA_FIELD(wakeupCapable),
                                        VOSA_FIELD(standbyCapable)};
    return kFields;
}

// `homeid` is all lower case, unlike `deviceId`. Keys are case-sensitive, so the member has to
// keep that spelling.
std::span<const Field> Station::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id),     VOSA_FIELD(macAddress), VOSA_FIELD(name),
                                        VOSA_FIELD(status), VOSA_FIELD(connected),  VOSA_FIELD(deviceId),
                                        VOSA_FIELD(homeid)};
    return kFields;
}

std::span<const Field> WifiConfig::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(enabled)};
    return kFields;
}

std::span<const Field> WifiCapabilities::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(wirelessSetup), VOSA_FIELD(hostBlocking)};
    return kFields;
}

std::span<const Field> Wifi::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(config), VOSA_FIELD(capabilities), VOSA_FIELD(stations),
                                        VOSA_FIELD(blockedMacAddresses)};
    return kFields;
}

// `usedAmount` and `usageAmount` have one type and nearly one name. As the macro takes key and
// member from the same word, the two cannot be crossed here.
std::span<const Field> SimUsage::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(name), VOSA_FIELD(deviceId), VOSA_FIELD(usedAmount),
                                        VOSA_FIELD(usageAmount)};
    return kFields;
}

// Presence is what `find` tests, not the value: `blocked` set to false and an amount of 0 both
// count as present. In `multisimgroup` an entry that cannot be read is dropped alone, so three
// entries with one bad one give two.
std::span<const Field> DataUsage::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(usageType),     VOSA_FIELD(totalAmount), VOSA_FIELD(extraBalance),
                                        VOSA_FIELD(bonusBalance),  VOSA_FIELD(usedAmount),  VOSA_FIELD(usageAmount),
                                        VOSA_FIELD(multisimgroup), VOSA_FIELD(blocked)};
    return kFields;
}

// `radius` and `confidenceRadius` are separate keys, as are `timestamp` and `locatingTime`.
// Filling one leaves the other absent, and Positions takes its accuracy from `radius` alone.
std::span<const Field> Position::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(deviceId),         VOSA_FIELD(latitude),     VOSA_FIELD(longitude),
                                        VOSA_FIELD(confidenceRadius), VOSA_FIELD(locatingTime), VOSA_FIELD(source),
                                        VOSA_FIELD(radius),           VOSA_FIELD(timestamp)};
    return kFields;
}

std::span<const Field> GeofenceSetting::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id), VOSA_FIELD(geofenceId), VOSA_FIELD(deviceId),
                                        VOSA_FIELD(transitionType), VOSA_FIELD(notify)};
    return kFields;
}

// There is no `id` here, unlike in GeofenceSetting, so events can be told apart only by device,
// geofence, transition and time.
std::span<const Field> GeofenceEvent::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(deviceId), VOSA_FIELD(geofenceId), VOSA_FIELD(transitionType),
                                        VOSA_FIELD(transitionTime)};
    return kFields;
}

std::span<const Field> Geofence::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id),        VOSA_FIELD(name),      VOSA_FIELD(type),
                                        VOSA_FIELD(latitude),  VOSA_FIELD(longitude), VOSA_FIELD(radius),
                                        VOSA_FIELD(deviceIds), VOSA_FIELD(settings),  VOSA_FIELD(added)};
    return kFields;
}

// `status` is read as plain text, and a word other than the two expected is kept as it came. The
// times are whole milliseconds since the epoch when written; a fraction is cut off on reading.
std::span<const Field> ShoppingItem::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id),        VOSA_FIELD(content),   VOSA_FIELD(status),
                                        VOSA_FIELD(createdAt), VOSA_FIELD(createdBy), VOSA_FIELD(modifiedAt),
                                        VOSA_FIELD(modifiedBy)};
    return kFields;
}

// A `remindAt` of 0 or 1 decodes like any other time and is then present. Code that reads it has
// to treat these two as no reminder, since a test for presence does not do so.
std::span<const Field> EventItem::fields() const {
    static constexpr Field kFields[] = {
        VOSA_FIELD(id),        VOSA_FIELD(content),  VOSA_FIELD(createdAt),     VOSA_FIELD(createdBy),
        VOSA_FIELD(startDate), VOSA_FIELD(remindAt), VOSA_FIELD(reminderactive)};
    return kFields;
}

// `deviceId` may come as a number or as a string, as with every Id.
std::span<const Field> Receipt::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(deviceId), VOSA_FIELD(status)};
    return kFields;
}

// An empty object for `messageLogs` is read as an empty list. An object with content or a string
// is refused, and leaves the member as it was.
std::span<const Field> MessageItem::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id), VOSA_FIELD(content), VOSA_FIELD(createdAt),
                                        VOSA_FIELD(createdBy), VOSA_FIELD(messageLogs)};
    return kFields;
}

// Push::updateUserSettings picks one of these members by pointer and then sends the whole record.
std::span<const Field> UserSettings::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(shopping_update_notify), VOSA_FIELD(notice_update_notify),
                                        VOSA_FIELD(reminder_update_notify)};
    return kFields;
}

// Has every key of Device except `suggestedName`. That is why Products copies a suggested name
// into `name` before it converts a device to a person: afterwards there would be no place to find
// it. A new member of Device that a person should also have needs a line here as well.
std::span<const Field> Person::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(id),
                                        VOSA_FIELD(userId),
                                        VOSA_FIELD(type),
                                        VOSA_FIELD(name),
                                        VOSA_FIELD(phone),
                                        VOSA_FIELD(identifier),
                                        VOSA_FIELD(hash),
                                        VOSA_FIELD(group),
                                        VOSA_FIELD(permission),
                                        VOSA_FIELD(color),
                                        VOSA_FIELD(bg),
                                        VOSA_FIELD(rusLan),
                                        VOSA_FIELD(pickingScreen),
                                        VOSA_FIELD(timestamp),
                                        VOSA_FIELD(getperm),
                                        VOSA_FIELD(dataUsage),
                                        VOSA_FIELD(batteryLevel),
                                        VOSA_FIELD(volumeLevel),
                                        VOSA_FIELD(wifidevices),
                                        VOSA_FIELD(location),
                                        VOSA_FIELD(geohistory),
                                        VOSA_FIELD(isme),
                                        VOSA_FIELD(device),
                                        VOSA_FIELD(msisdn),
                                        VOSA_FIELD(language),
                                        VOSA_FIELD(personalCode),
                                        VOSA_FIELD(usageTermsAcceptedAt),
                                        VOSA_FIELD(ownpermissions),
                                        VOSA_FIELD(settings)};
    return kFields;
}

// Shares `productId`, `type`, `name`, `address` and `devices` with Product, which Products
// converts to a Home. What only describes the contract, such as `owned` or `locatedBy`, has no
// place in this table.
std::span<const Field> Home::fields() const {
    static constexpr Field kFields[] = {
        VOSA_FIELD(id),      VOSA_FIELD(productId), VOSA_FIELD(userId),       VOSA_FIELD(type),  VOSA_FIELD(identifier),
        VOSA_FIELD(name),    VOSA_FIELD(address),   VOSA_FIELD(hash),         VOSA_FIELD(group), VOSA_FIELD(permission),
        VOSA_FIELD(devices), VOSA_FIELD(tvs),       VOSA_FIELD(wifi),         VOSA_FIELD(bg),    VOSA_FIELD(atHome),
        VOSA_FIELD(getperm), VOSA_FIELD(rusLan),    VOSA_FIELD(pickingScreen)};
    return kFields;
}

// One table serves each document that has an `info`, so `me` is listed here even though it belongs
// to the users store.
std::span<const Field> StoreInfo::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(ident), VOSA_FIELD(me), VOSA_FIELD(hash)};
    return kFields;
}

// Reading goes down through the tables: `items` decodes each element as a Person by that type's
// own fields. A member that cannot be read is left out and the rest still load, but if `items` is
// no list at all it stays unset.
std::span<const Field> UsersDocument::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(info), VOSA_FIELD(items)};
    return kFields;
}

std::span<const Field> HomesDocument::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(info), VOSA_FIELD(items)};
    return kFields;
}

std::span<const Field> ChannelsDocument::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(info), VOSA_FIELD(items)};
    return kFields;
}

// Unlike the documents for users, homes and channels, this one has no `info`, so neither `ident`
// nor `hash` can be looked up in it.
std::span<const Field> GeofencesDocument::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(items)};
    return kFields;
}

// The list is wrapped in an object, so in DoingsDocument its path is `shopping_list`, then
// `items`.
std::span<const Field> ShoppingList::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(items)};
    return kFields;
}

std::span<const Field> EventList::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(items)};
    return kFields;
}

// Both directions keep the order of the elements, so a list that is newest first stays so after it
// is stored and read back.
std::span<const Field> MessageList::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(items)};
    return kFields;
}

// A list that was absent is a null Ref, not an empty list, so it needs a test before its `items`
// are used.
std::span<const Field> DoingsDocument::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(info), VOSA_FIELD(shopping_list), VOSA_FIELD(events_list),
                                        VOSA_FIELD(messaging_list)};
    return kFields;
}

// These are JSON numbers: the string "60" is refused and leaves the member empty. A whole value is
// written without a fraction, 60.0 as 60.
std::span<const Field> MetricsConfig::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(ping_timer_interval), VOSA_FIELD(poll_timer_interval),
                                        VOSA_FIELD(location_significant_distance), VOSA_FIELD(battery_level_threshold)};
    return kFields;
}

// A limit of 0 is kept apart from a limit that did not come, which is empty.
std::span<const Field> PositioningConfig::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(location_update_interval),    VOSA_FIELD(location_fastest_interval),
                                        VOSA_FIELD(max_accepted_accuracy),       VOSA_FIELD(max_accepted_acceleration),
                                        VOSA_FIELD(max_accepted_drift_distance), VOSA_FIELD(max_accepted_location_age),
                                        VOSA_FIELD(max_accepted_fixing_time)};
    return kFields;
}

// Each half is replaced as a whole. If a new `positioning` brings only `max_accepted_accuracy`,
// the other six limits become empty and do not keep their earlier values.
std::span<const Field> PublicSettings::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(metrics), VOSA_FIELD(positioning)};
    return kFields;
}

std::span<const Field> LastScreen::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(name), VOSA_FIELD(data)};
    return kFields;
}

// The flags have three states, as an absent one is not the same as false. `authCookie` has to stay
// in the table, or a value that an earlier version left in the store could no longer be read.
std::span<const Field> SettingsDocument::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(info),        VOSA_FIELD(language),         VOSA_FIELD(appVersion),
                                        VOSA_FIELD(config),      VOSA_FIELD(lastScreen),       VOSA_FIELD(tutorialDone),
                                        VOSA_FIELD(profileDone), VOSA_FIELD(familySearchDone), VOSA_FIELD(showHints),
                                        VOSA_FIELD(hints),       VOSA_FIELD(authCookie)};
    return kFields;
}

// `type` is not limited to known words; Push::openView hands one it has no case for to the main
// screen as it is.
std::span<const Field> PushView::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(type), VOSA_FIELD(objectId)};
    return kFields;
}

std::span<const Field> RightsOffer::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(label), VOSA_FIELD(token), VOSA_FIELD(value)};
    return kFields;
}

// A button normally needs one of the two; where both are present, Push::showRightsDialog offers
// `control`.
std::span<const Field> PushButton::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(control), VOSA_FIELD(write)};
    return kFields;
}

// Which members are present decides what Push does: `buttons` lead to the rights dialog, and a
// `view` of a type other than "permission" makes the alert a navigation.
std::span<const Field> PushDetails::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(view), VOSA_FIELD(buttons), VOSA_FIELD(language)};
    return kFields;
}

// Apple's push format puts the visible text in this nested object, not at the top level.
std::span<const Field> PushAps::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(alert)};
    return kFields;
}

// `alert` is thus a key at two depths, here and in `aps`. `push_hash` identifies a push except on
// iOS, where Push compares the text.
std::span<const Field> PushPayload::fields() const {
    static constexpr Field kFields[] = {VOSA_FIELD(alert), VOSA_FIELD(aps), VOSA_FIELD(details), VOSA_FIELD(uri),
                                        VOSA_FIELD(push_hash)};
    return kFields;
}

} // namespace vosa::data
