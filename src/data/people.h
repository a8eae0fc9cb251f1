#pragma once

#include "base/signal.h"
#include "data/records/person.h"
#include "data/topic.h"

namespace vosa::data {

// The members of the family, myself included.
class People : public Topic {
public:
    explicit People(DataManager& manager);

    List<Person>& all() const;
    const Maybe<Id>& myId() const;

    // The others, in the store's order.
    List<Person> getFamily();

    // While the store is empty this is a stand-in with only my id. When there is no record of me, it asks the gateway
    // for one and gives null; `done` runs once there is an answer, which may be at once.
    Ref<Person> getMe(Done done = {});
    Ref<Device> getMyDevice() const;

    // By the id of the member, of their account or of their device.
    Ref<Person> getUser(const Maybe<Id>& id) const { return find(id, std::nullopt); }
    Ref<Person> getUser(const Person& query) const { return query.id ? find(query.id, query.userId) : nullptr; }
    bool isMe(const Person& query);

    // Those whose own id, or whose device's, this is.
    List<Person> ownersOf(const Maybe<Id>& deviceId) const;

    // Stores a new member as the very record that is given, and registers them; `registered` runs only then. Or merges
    // into the stored one, and sends a name that the gateway does not have: an edited record is merged with itself.
    Ref<Person> updateUser(const Ref<Person>& data, Save save = Save::later, Got<Ref<Person>> registered = {});

    // The same for a record that was stored when a request went out: one that has been deleted since stays deleted.
    void refresh(const Ref<Person>& record, Save save = Save::later);

    // Only here: it neither saves nor tells the gateway.
    bool removeUser(const Ref<Person>& record);

    // A member leaves the store at once, and is put back if the gateway does not follow. My own record stays.
    void deleteDevice(const Ref<Person>& record, Done done = {});

    // The member colours that nobody has.
    std::vector<Color> getAvailableColors() const;

    // For whoever keeps the members' faces.
    Signal<const Ref<Person>&> joined, left, merging, faceChanged;

private:
    Ref<Person> find(const Maybe<Id>& id, const Maybe<Id>& userId) const;
    void complete(Person& record) const;
    void insert(const Ref<Person>& record, std::size_t index);
    void registerMember(const Ref<Person>& record, const Got<Ref<Person>>& registered);
    void mergeInto(const Ref<Person>& record, const Person& data);
    bool isRenamedBy(const Person& record, const Person& data) const;
    void sendRename(const Person& record);
};

} // namespace vosa::data
