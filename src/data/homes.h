#pragma once

#include "data/records/home.h"
#include "data/topic.h"

namespace vosa::data {

// The family's homes.
class Homes : public Topic {
public:
    using Topic::Topic;

    List<Home>& getHomes() const;
    Ref<Home> getHome(const Maybe<Id>& id) const { return findItem(getHomes(), id); }

    // Stores a new home as the very record that is given, and registers its line; `stored` runs when that is done, or
    // at once if there is no need. Or merges into the stored one, and sends a name that the gateway does not have.
    Ref<Home> updateHome(const Ref<Home>& data, Save save = Save::later, Got<Ref<Home>> stored = {});

    // The same for a record that was stored when a request went out: one that has been deleted since stays deleted.
    void refresh(const Ref<Home>& record);

    // With its set-top boxes. It leaves the store at once, and is put back if the gateway does not follow.
    void deleteDevice(const Ref<Home>& record, Done done = {});

private:
    void registerLine(const Ref<Home>& record, const Got<Ref<Home>>& stored);
    void adoptRouter(const Ref<Home>& record, Device& router);
};

} // namespace vosa::data
