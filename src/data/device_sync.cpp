/*
 * Fetches the gateway's device list and brings the stored members, homes and set-top boxes into
 * line with it. One list runs through the passes for members, homes and boxes; the first two take
 * out what they match, so what is left over at the end can be added as new. Records that no entry
 * matched are gathered on the way and removed before the newcomers are added. An empty list, a
 * damaged one and a refused reply each take a path of their own. After the reply has been dealt
 * with, the caller's callback runs first, and then the stores are saved and the dependent data is
 * requested.
 */
#include "data/device_sync.h"

#include "data/data_manager.h"
#include "data/reply.h"

namespace vosa::data {
namespace {

// How long a member who was made on the phone may wait to be registered.
constexpr Duration kRegistrationTime = 60s;

// Takes the match out of the list, so that no later record can claim the same entry. Without a
// match the result is null and the list stays as it was.
template <class Test>
Ref<Device> takeFirst(List<Device>& entries, std::string_view type, Test test) {
    const auto entry =
        findFirst(entries, [&](const Device& device) { return device.type == type && device.id && test(device); });
    std::erase(entries, entry);
    return entry;
}

// A name in the permission wins over the other one. One that is present but empty also wins, so a
// caller that minds must check for it.
Maybe<std::string> nameOf(const Device& entry, const Maybe<std::string>& otherwise) {
    return entry.permission && entry.permission->name ? entry.permission->name : otherwise;
}

bool hasOwnNumber(const Maybe<std::string>& identifier, const Person& own) {
    return same(identifier, own.phone) || (own.device && same(identifier, own.device->identifier));
}

// A numeric id marks a member made on the phone, who is given time: after 45 seconds it stays,
// after 61 it is overdue. Any other id is overdue at once, and so is a numeric one without a
// timestamp. A member without an id never is.
bool isOverdue(const Person& member) {
    return member.id &&
           (!member.id->isNumber() || !member.timestamp || host::timestamp() - *member.timestamp > kRegistrationTime);
}

// Whether every entry of the list is a device that the gateway has named. A member or a home whose device is missing
// from the list is removed, so a garbled list must change nothing.
bool isWhole(const List<Device>& entries, const Json& list) {
    // Comparing the sizes catches elements that did not become records: five elements that gave
    // four entries are not a whole list.
    return !entries.empty() && entries.size() == list.size() &&
           std::ranges::all_of(entries, [](const Ref<Device>& entry) { return entry->id && entry->type; });
}

} // namespace

void DeviceSync::fullsync(Done done, Failed failed) {
    // The reply handler in getDevices() changes nothing without my own record, so that is fetched
    // first if it is not stored.
    if (manager_.people.getUser(manager_.people.myId()))
        return getDevices(std::move(done));
    manager_.session.me([this, done] { getDevices(done); }, std::move(failed));
}

void DeviceSync::getDevices(Done done, HttpsRequest::Frames frames) {
    if (manager_.session.loggingOut)
        return;
    manager_.gateway.send({.path = "/api/devices", .failed = [done] { done(); }, .frames = frames},
                          [this, done, frames](const Reply& reply) {
                              // A named object lives until the handler ends, so it spans done()
                              // and followUp() as well as the changes made by apply().
                              const RepaintIfRecordsChange repaint(manager_, frames);
                              // A null `own` stands for every case in which the records must be
                              // left alone: a refused reply, an account in doubt, or no record of
                              // my own.
                              const auto own = reply.isRefused() || manager_.session.isAccountInDoubt()
                                                   ? nullptr
                                                   : manager_.people.getMe();
                              if (own && reply.isUsable() && reply.json().is_array()) {
                                  // Emptiness is judged by the raw JSON and not by the entries
                                  // read from it. Otherwise an array of unreadable elements would
                                  // pass for an empty one and remove the family.
                                  if (reply.json().empty())
                                      forgetFamily(own);
                                  else if (auto entries = reply.list<Device>(); isWhole(entries, reply.json()))
                                      apply(std::move(entries), own);
                              }
                              done();
                              if (own)
                                  followUp(frames);
                              // A refused reply also gets the service added, though nothing else
                              // was done with it. Any other reply needs my own record for that.
                              if ((own || reply.isRefused()) && !manager_.backgroundService.bgServiceAdded())
                                  manager_.backgroundService.addBgService(BackgroundService::Restart::forced);
                          });
}

// Runs for any reply that left `own` set, even when its list was not applied.
void DeviceSync::followUp(HttpsRequest::Frames frames) {
    manager_.stores.users.save();
    manager_.stores.homes.save();
    manager_.usage.getFamilyMetrics({}, frames);
    manager_.permissions.getPermissionsTowardsMe({}, frames);
    manager_.geofences.all();
}

void DeviceSync::forgetFamily(const Ref<Person>& own) {
    People& people = manager_.people;
    // Clearing the device below also means that a second empty list stops here.
    if (people.all().size() <= 1 || !own->device)
        return;
    own->device = nullptr;
    people.updateUser(own);
    // Goes over a copy, because removeUser() changes the list that people.all() gives.
    for (const auto& person : List<Person>(people.all())) {
        if (person != own)
            people.removeUser(person);
    }
    manager_.contentOutdated.emit();
}

void DeviceSync::apply(List<Device> entries, const Ref<Person>& own) {
    // The members come first, so that my own record has its current number and device before the
    // leftovers are compared with it in addNewcomers().
    const List<Person> unseenMembers = passMembers(entries, own);
    const List<Home> unseenHomes = passHomes(entries);
    passBoxes(entries);

    for (const auto& member : unseenMembers) {
        manager_.mainScreen().deleteCardOf(member->id);
        manager_.people.removeUser(member);
    }
    for (const auto& home : unseenHomes) {
        manager_.mainScreen().deleteCardOf(home->id);
        std::erase(manager_.homes.getHomes(), home);
    }
    // Set-top boxes are still in the list here, since passBoxes() takes nothing out. That is why
    // addNewcomers() looks at the type of each entry again.
    if (!entries.empty())
        addNewcomers(entries, *own);
}

// Either the user id or the number is enough, so my phone is recognised even when its entry has a
// device id that is not stored yet.
bool DeviceSync::isMine(const Device& entry, const Person& own) const {
    return same(entry.userId, manager_.people.myId()) || hasOwnNumber(entry.identifier, own);
}

List<Person> DeviceSync::passMembers(List<Device>& entries, const Ref<Person>& own) {
    People& people = manager_.people;
    List<Person> unseen;
    for (const auto& record : List<Person>(people.all())) {
        // The loop goes over a copy, and an earlier turn may have removed this record, as
        // takeOwnDevice() does with a duplicate. Such a record must not take an entry or be
        // updated.
        if (!holds(people.all(), record))
            continue;
        const auto entry = takeFirst(entries, "mobile", [&](const Device& device) {
            // An entry of mine can go only to my own record, even if another record has the same
            // id or number.
            if (isMine(device, *own))
                return record == own;
            // A record that holds a device is not matched by these rules, which are for the other
            // members.
            return !record->device && (same(device.id, record->id) || same(device.identifier, record->phone) ||
                                       same(device.identifier, record->identifier));
        });

        // The order of the branches matters. An unmatched record with my number or user id is a
        // double of me and goes at once, while any other one without a device is handed back only
        // when it is overdue. A member made 20 seconds ago therefore survives a list that does not
        // have it yet.
        if (entry && isMine(*entry, *own))
            takeOwnDevice(own, *entry);
        else if (entry)
            takeMemberDevice(record, *entry);
        else if (hasOwnNumber(record->identifier, *own) || same(record->userId, own->id))
            people.removeUser(record);
        else if (!record->device && record != own && isOverdue(*record))
            unseen.push_back(record);
    }
    return unseen;
}

void DeviceSync::takeOwnDevice(const Ref<Person>& own, const Device& entry) {
    People& people = manager_.people;
    Device& device = ensure(own->device);
    // Read before the merge, which can overwrite it; the comparison below needs the hash from
    // before.
    const Maybe<std::string> earlierHash = device.hash;
    device.extra.erase("device");
    merge(device, entry);
    device.name = nameOf(entry, device.name);
    if (entry.identifier)
        own->phone = device.phone = entry.identifier;
    // An empty name is passed over here, so that it does not wipe out the one in my own record.
    if (const auto name = nameOf(entry, std::nullopt); !name.value_or("").empty())
        own->name = name;

    // Another record under this device's id stands for the same phone. My own record is left out
    // by address, since its id may be the same.
    const auto duplicate =
        findFirst(people.all(), [&](const Person& p) { return &p != own.get() && same(p.id, entry.id); });
    people.removeUser(duplicate);
    people.updateUser(device.permission ? convert<Person>(device) : own);

    // With a hash in the entry, any one of three things is enough for a restart: it differs from
    // the device's earlier hash, it differs from the stored one, or a duplicate was removed. On
    // the first sync there is no earlier hash, so it counts as changed.
    if (entry.hash && (entry.hash != earlierHash || entry.hash != manager_.stores.users->info->hash || duplicate)) {
        manager_.backgroundService.addBgService(BackgroundService::Restart::forced);
        people.faceChanged.emit(own);
    }
    manager_.mainScreen().deleteCardOf(entry.id);
}

void DeviceSync::takeMemberDevice(const Ref<Person>& member, const Device& entry) {
    merge(*member, entry);
    member->name = nameOf(entry, member->name);
    manager_.people.updateUser(member);
    // Checked after the merge, so that the card is looked up by the id which the record has now. A
    // member who already has a card gets no second one.
    if (!manager_.mainScreen().magazineExistsObject(member->id))
        manager_.mainScreen().newPeople({member});
}

List<Home> DeviceSync::passHomes(List<Device>& entries) {
    List<Home> unseen;
    // Goes over a copy, so that updateHome() can change the stored list meanwhile. Unlike a
    // member, a home that has no entry gets no time to wait.
    for (const auto& home : List<Home>(manager_.homes.getHomes())) {
        const auto router = takeFirst(entries, "rgw", [&home](const Device& device) {
            return same(device.id, home->id) || same(device.identifier, home->identifier);
        });
        if (!router) {
            unseen.push_back(home);
            continue;
        }
        merge(*home, *router);
        manager_.homes.updateHome(home);
        if (!manager_.mainScreen().magazineExistsObject(home->id))
            manager_.mainScreen().newHomes({home});
    }
    return unseen;
}

void DeviceSync::passBoxes(const List<Device>& entries) {
    std::vector<Id> controlled;
    for (const auto& home : manager_.homes.getHomes()) {
        for (const auto& entry : entries) {
            // A box belongs to the home whose identifier is the product id of the box's group. A
            // box without a group is passed over.
            if (entry->type != "stb" || !entry->id || !entry->group || !same(entry->group->productId, home->identifier))
                continue;
            const auto box = convert<SetTopBox>(*entry);
            box->name = nameOf(*entry, box->name);

            // The converted box replaces the earlier record, so the current programme data and
            // channels are carried over or they would be lost. A box that is new to the home asks
            // for its channels instead.
            if (const auto earlier = findItem(ensure(home->tvs), box->id)) {
                box->current = earlier->current;
                box->channels = earlier->channels;
                std::ranges::replace(*home->tvs, earlier, box);
            } else {
                home->tvs->push_back(box);
                manager_.tv.getChannelListForTv(*box);
            }
            if (const auto level = levelOf(box->permission); level == Level::control || level == Level::write)
                controlled.push_back(*box->id);
        }
    }
    if (!controlled.empty())
        manager_.tv.getTVInfo(controlled);
}

void DeviceSync::addNewcomers(const List<Device>& entries, const Person& own) {
    List<Person> members;
    List<Home> homes;
    for (const auto& entry : entries) {
        entry->name = nameOf(*entry, entry->name);
        if (entry->type == "mobile" && !isMine(*entry, own) && !same(entry->id, own.id) &&
            !same(entry->id, own.deviceId())) {
            entry->phone = entry->identifier;
            members.push_back(manager_.people.updateUser(convert<Person>(*entry)));
        } else if (entry->type == "rgw" && entry->permission) {
            // A router without a permission makes no home.
            homes.push_back(manager_.homes.updateHome(convert<Home>(*entry)));
        }
    }
    manager_.mainScreen().newPeople(members);
    manager_.mainScreen().newHomes(homes);
}

} // namespace vosa::data
