#include "app/main_screen/last_screen.h"

#include "data/data_manager.h"

#include <nlohmann/json.hpp>

namespace vosa::app {
namespace {

using Kind = ProfileOverlay::Kind;

// The record is kept as it is, or wrapped as the `data` of another.
template <class T>
Ref<T> recordIn(const data::LastScreen& screen) {
    const data::Json kept = screen.data ? data::toJson(*screen.data) : data::Json::object();
    const auto wrapped = kept.contains("data") ? data::fromJson<T>(kept["data"]) : nullptr;
    return wrapped ? wrapped : data::fromJson<T>(kept);
}

Ref<data::Person> personBeingEdited(const Ref<data::Person>& kept) {
    data::People& people = data::manager().people;
    const auto stored = people.getUser(kept->id);
    if (!stored)
        return kept;
    stored->color = kept->color ? kept->color : stored->color;
    stored->name = kept->name ? kept->name : stored->name;
    if (kept->pickingScreen) { // the crop was under way
        stored->pickingScreen = kept->pickingScreen;
        stored->bg = kept->bg;
    }
    return people.updateUser(stored);
}

Ref<data::Person> personBeingAdded(const Ref<data::Person>& kept) {
    const auto stored = data::manager().people.getUser(kept->id);
    if (stored && kept->color)
        stored->color = kept->color;
    return stored ? stored : kept;
}

Ref<data::Home> homeBeingEdited(const Ref<data::Home>& kept) {
    data::Homes& homes = data::manager().homes;
    const auto stored = homes.getHome(kept->id);
    if (!stored)
        return kept;
    stored->name = kept->name ? kept->name : stored->name;
    return homes.updateHome(stored);
}

Maybe<InterruptedScreen> interpret(const data::LastScreen& screen) {
    if (screen.name == "gallery")
        return InterruptedScreen{Kind::person, {.person = personBeingEdited(recordIn<data::Person>(screen))}};
    if (screen.name == "addnewuser")
        return InterruptedScreen{Kind::add, {.person = personBeingAdded(recordIn<data::Person>(screen))}};
    if (screen.name == "homegallery")
        return InterruptedScreen{Kind::home, {.home = homeBeingEdited(recordIn<data::Home>(screen))}};
    return std::nullopt;
}

} // namespace

Maybe<InterruptedScreen> takeLastScreen() {
    if (host::isIos())
        return std::nullopt;
    const bool restored = host::sys().isRestored();
    data::Stores& stores = data::manager().stores;
    const auto screen = stores.settings->lastScreen;
    if (!screen)
        return std::nullopt;

    auto interrupted = restored ? interpret(*screen) : std::nullopt;
    if (interrupted || !restored)
        stores.removeLastScreen();
    return interrupted;
}

} // namespace vosa::app
