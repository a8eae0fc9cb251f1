/*
 * The editors and the crop treat a person and a home alike through this code, which picks the
 * right fields, stores and host calls for whichever record is there.
 */
#include "app/views/members/profile.h"

#include "data/data_manager.h"
#include "data/reply.h"

namespace vosa::app {
namespace {

Maybe<std::string> textOf(const Maybe<Id>& id) {
    return id ? Maybe(id->text()) : std::nullopt;
}

} // namespace

std::string Profile::fileStem() const {
    const auto candidates = person
                                ? std::vector{textOf(person->id), person->identifier, person->name}
                                : std::vector{textOf(home->id), home->identifier, textOf(home->productId), home->name};
    // The first value that is present wins, even if it is empty. A person without an id whose
    // identifier is "ab/c" gives "ab_c"; with no value at all the stem is empty.
    const auto found = std::ranges::find_if(candidates, &Maybe<std::string>::has_value);
    std::string stem = found == candidates.end() ? "" : **found;
    std::ranges::replace_if(
        stem, [](char c) { return c == '/' || c == '\\' || c == '\0'; }, '_');
    return stem;
}

void Profile::addLastScreen(Form form) const {
    const data::Record& record = person ? static_cast<const data::Record&>(*person) : *home;
    data::OpenRecord wrapper;
    // The wrapped form puts the whole record one level down, under "data".
    wrapper.extra["data"] = data::body(record);
    data::manager().stores.addLastScreen(person ? "gallery" : "homegallery", form == Form::wrapped ? wrapper : record);
}

void Profile::handTo(ScreenHost& host) const {
    if (person) {
        data::manager().people.updateUser(person);
        host.addNewUser(person);
    } else {
        // The host gets the home that updateHome returns, whereas a person is shown as the same
        // object that was stored.
        host.addNewHome(data::manager().homes.updateHome(home));
    }
}

} // namespace vosa::app
