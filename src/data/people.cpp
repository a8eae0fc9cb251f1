/*
 * Keeps the members' records in the users store and brings them in line with what the app edits
 * and the gateway reports. Most changes go through updateUser(), which looks for a stored record
 * and merges into it, or else completes the new one, inserts it and may register it with the
 * gateway. Records are shared pointers, so a change to one is seen by whoever holds it. Changing
 * the list and saving the store are separate steps, and replies that arrive later check that their
 * member is still there.
 */
#include "data/people.h"

#include "data/data_manager.h"
#include "data/member_colors.h"

namespace vosa::data {
namespace {

Maybe<std::string> permissionName(const Ref<Permission>& permission) {
    return permission ? permission->name : std::nullopt;
}

// Passes over names that are missing as well as empty ones. With no candidate left it gives an
// empty string, so that complete() always leaves a name set.
std::string firstName(std::initializer_list<Maybe<std::string>> candidates) {
    const auto found = std::ranges::find_if(candidates, [](const auto& name) { return name && !name->empty(); });
    return found == candidates.end() ? std::string() : **found;
}

} // namespace

// Stored colours are converted only when the settings name a version other than the current one.
// With no version there, they stay as they are.
People::People(DataManager& manager) : Topic(manager) {
    if (const auto& version = manager.stores.settings->appVersion; !version || *version == kCurVersion)
        return;
    for (const auto& person : all()) {
        if (person->color)
            person->color = currentColorFor(*person->color);
    }
}

// This is the store's own list, even though the method is const: inserting or erasing here changes
// the store.
List<Person>& People::all() const {
    return *manager_.stores.users->items;
}

const Maybe<Id>& People::myId() const {
    return manager_.stores.users->info->me;
}

// The list is a copy but its records are not, so erasing from it leaves the store alone, while
// editing a person in it edits the stored one. Without a record of my own, nobody is taken out.
List<Person> People::getFamily() {
    List<Person> family = all();
    if (!family.empty() && getMe())
        std::erase_if(family, [this](const auto& person) { return isMe(*person); });
    return family;
}

Ref<Person> People::getMe(Done done) {
    auto own = findFirst(all(), [this](const Person& p) { return same(p.id, myId()) || same(p.userId, myId()); });
    if (myId() && all().empty()) {
        own = std::make_shared<Person>();
        own->id = myId();
        own->name.emplace();
    }
    if (own)
        done();
    else
        manager_.session.me([done] { done(); });
    return own;
}

Ref<Device> People::getMyDevice() const {
    const auto own = findItem(all(), myId());
    return own ? own->device : nullptr;
}

// The list's order decides, not the kind of match: an earlier person whose device fits is taken
// before a later one whose own id fits.
Ref<Person> People::find(const Maybe<Id>& id, const Maybe<Id>& userId) const {
    return findFirst(all(), [&](const Person& person) {
        const Ref<Device>& device = person.device;
        return same(person.id, id) || same(person.id, userId) || same(person.userId, id) ||
               (device && (same(device->id, id) || same(device->userId, id) || same(device->userId, userId)));
    });
}

// The query is looked up in the store first, so a person who is not stored is not me, even with my
// phone number.
bool People::isMe(const Person& query) {
    const auto person = getUser(query);
    const auto own = getMe();
    return person && own &&
           (person == own || same(person->phone, own->phone) || same(person->userId, myId()) ||
            (person->device && same(person->device->userId, myId())));
}

// Several persons can match, one by their own id and another by their device's, so callers have to
// handle a list.
List<Person> People::ownersOf(const Maybe<Id>& deviceId) const {
    List<Person> owners = all();
    std::erase_if(owners, [&](const auto& p) { return !same(p->id, deviceId) && !same(p->deviceId(), deviceId); });
    return owners;
}

Ref<Person> People::updateUser(const Ref<Person>& data, Save save, Got<Ref<Person>> registered) {
    // A record of this type describes a home. It is handed on, and the type check below then ends
    // the call with null. A missing type counts as "mobile".
    if (data && data->type == "rgw")
        manager_.homes.updateHome(convert<Home>(*data));
    if (!data || data->type.value_or("mobile") != "mobile")
        return nullptr;

    // A record marked as mine may carry an id that no stored member has. It is then merged into my
    // record instead of becoming a second one.
    auto record = getUser(*data);
    if (!record && data->isme == true)
        record = getUser(myId());

    if (record) {
        mergeInto(record, *data);
    } else {
        record = data;
        // Comes before the check of `save`, so with Save::no the caller still gets a record with
        // id, name, phone and colour, just not a stored one.
        complete(*record);
        if (save == Save::no)
            return record;
        insert(record, all().size());
        // The phone can be dereferenced because complete() has set it, if only to an empty string.
        // A record with a group, a device or a language is not registered, and neither is my own.
        if (!record->group && !record->device && !record->language && !record->phone->empty() &&
            !same(record->id, myId()))
            registerMember(record, registered);
    }
    if (save == Save::now)
        manager_.stores.users.save();
    return record;
}

void People::refresh(const Ref<Person>& record, Save save) {
    if (record && getUser(*record))
        updateUser(record, save);
}

void People::complete(Person& record) const {
    ensure(record.bg);
    if (!record.id)
        record.id = randomId(10000, 100000);
    // The phone is filled in after the name, so a record with nothing but the identifier "x1" gets
    // "x1" as its name and as its phone.
    record.name = firstName({record.name, permissionName(record.permission),
                             permissionName(record.device ? record.device->permission : nullptr), record.identifier,
                             record.phone});
    if (!record.phone)
        record.phone = record.identifier.value_or("");
    record.type = "mobile";
    record.timestamp = host::timestamp();

    if (!record.color) {
        // When every member colour is taken, the whole palette is drawn from again and colours
        // repeat. With 5 free colours, a random number of 0.5 gives 2.5 and so index 2; the index
        // stays in range as long as random() stays below 1.
        std::vector<Color> free = getAvailableColors();
        if (free.empty())
            free.assign(kMemberColors.begin(), kMemberColors.end());
        record.color = free[static_cast<std::size_t>(host::sys().random() * static_cast<double>(free.size()))];
    }
}

// The index is capped because the list may have become shorter since it was taken, as when a
// deleted member is put back. The signal comes last, so listeners already find the record in the
// list.
void People::insert(const Ref<Person>& record, std::size_t index) {
    all().insert(all().begin() + static_cast<std::ptrdiff_t>(std::min(index, all().size())), record);
    joined.emit(record);
}

void People::registerMember(const Ref<Person>& record, const Got<Ref<Person>>& registered) {
    const auto adopt = [this, record, registered](const Ref<Device>& device) {
        // The member may have been removed while the request was under way, and must not be
        // revived by the reply.
        if (!holds(all(), record))
            return;
        merge(*record, *device);
        if (device->identifier)
            record->phone = device->identifier;
        if (const auto name = permissionName(device->permission))
            record->name = name;

        manager_.usage.getUserDataUsage(record);
        manager_.positions.getLocations();
        registered(record);
        manager_.stores.users.save();
        // The exchange clears `getperm`, so this wish leads to one request at most. A device that
        // grants no more than reading is asked for more as well.
        if (std::exchange(record->getperm, std::nullopt) == true || levelOf(device->permission) == Level::read)
            manager_.permissions.requestPermission(*record);
    };
    manager_.devices.addDevice(*record, adopt, [this, record] { manager_.mainScreen().deleteCardOf(record->id); });
}

// An edited record may be merged with itself, so its name cannot be compared with `data.name`; the
// permission holds the name that the gateway knows. With "Ann" there and "Anna" in the data, it is
// renamed. A device without a permission name counts as not renamed, whereas a member without a
// device, but with a nameless permission, counts as renamed.
bool People::isRenamedBy(const Person& record, const Person& data) const {
    if (!data.name)
        return false;
    if (record.device)
        return permissionName(record.device->permission).value_or(*data.name) != data.name;
    return !same(record.id, myId()) && record.permission && record.permission->name != data.name;
}

void People::mergeInto(const Ref<Person>& record, const Person& data) {
    record->timestamp = host::timestamp();

    // Has to be worked out first, because the steps below change the permission that it compares
    // with.
    const bool renamed = isRenamedBy(*record, data);
    if (renamed) {
        record->name = data.name;
        sendRename(*record);
    }
    if (data.bg && (!record->bg || (data.bg->face && data.bg->face != record->bg->face))) {
        ensure(record->bg).face = data.bg->face;
        faceChanged.emit(record);
    }
    // Listeners are told before the remaining fields are merged, so they can still see the old
    // ones.
    merging.emit(record);

    if (record->device && record->permission) {
        record->permission = nullptr;
        record->identifier = record->msisdn = record->phone;
    }
    // Data with a permission but no device describes a device itself. It goes into the stored
    // member's device, if there is one, and not over the member's own fields.
    const bool isDeviceRecord = data.permission && !data.device;
    if (record->device && isDeviceRecord)
        merge(*record->device, data);
    else
        merge(*record, data);

    // A record stored under its device's id moves to my id once the device turns out to be mine:
    // with record and device 7, and 3 as both the device's `userId` and my id, the record becomes
    // 3.
    if (record->device && same(record->device->id, record->id) && same(record->device->userId, myId()))
        record->id = myId();
    // The permission still has the old name while a rename is on its way.
    if (isDeviceRecord && data.permission->name && !renamed)
        record->name = data.permission->name;
}

// The reply's name is written to the member and to the permission alike. Otherwise isRenamedBy()
// would see a difference in the updateUser() that follows, and the rename would be sent again. The
// member is looked up anew, as it may have gone in the meantime.
void People::sendRename(const Person& record) {
    manager_.devices.changeDeviceName(record.deviceId(), record.name, [this](const Ref<Device>& device) {
        const auto name = permissionName(device->permission);
        const auto member = getUser(*convert<Person>(*device));
        if (!member || !name)
            return;
        member->name = name;
        ensure(member->device ? member->device->permission : member->permission).name = name;
        updateUser(member, Save::now);
    });
    if (record.device)
        manager_.session.updateMe();
}

// Removes this very record, compared by pointer; a copy with the same id does not count.
bool People::removeUser(const Ref<Person>& record) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the argument may be the list's own element
    const Ref<Person> held = record;
    if (std::erase(all(), held) == 0)
        return false;
    left.emit(held);
    return true;
}

void People::deleteDevice(const Ref<Person>& record, Done done) {
    const auto stored = getUser(*record);
    // Taken before the removal below, so that the member can return to the same place. A stored
    // member who has a device stays in the list.
    const auto index = static_cast<std::size_t>(std::ranges::find(all(), stored) - all().begin());
    const bool leaves = stored && !stored->device;

    manager_.devices.deleteDevice(record->deviceId(), std::move(done), [this, stored, index, leaves] {
        // If a record with this id has come back by then, inserting the old one would make a
        // duplicate.
        if (leaves && !getUser(*stored)) {
            insert(stored, index);
            manager_.stores.users.save();
        }
    });
    if (leaves) {
        removeUser(stored);
        manager_.stores.users.save();
    }
}

std::vector<Color> People::getAvailableColors() const {
    std::vector<Color> free(kMemberColors.begin(), kMemberColors.end());
    for (const auto& person : all())
        std::erase_if(free, [&person](Color color) { return isSameColor(color, person->color); });
    return free;
}

} // namespace vosa::data
