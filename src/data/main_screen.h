#pragma once

#include "data/records/home.h"
#include "data/records/person.h"

namespace vosa::data {

// What the data manager tells the screen that shows the family's cards. This base stands in while there is none.
class MainScreen {
public:
    virtual ~MainScreen() = default;

    virtual void newPeople(const List<Person>&) {}
    virtual void newHomes(const List<Home>&) {}
    virtual void deleteCardOf(const Maybe<Id>&) {}
    virtual bool magazineExistsObject(const Maybe<Id>&) const { return false; }

    // Goes to the card of this type, and there to a tab. For "geofence", `sub` is the member's id.
    virtual void openViewListener(const std::string& /*master*/, const std::string& /*sub*/) {}

    virtual void stopTimers() {}
};

} // namespace vosa::data
