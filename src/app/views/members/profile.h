#pragma once

#include "app/common.h"
#include "app/context.h"

namespace vosa::app {

// A person's or a home's record, as the editors and the crop see it. They write into it in place.
class Profile {
public:
    explicit Profile(Ref<data::Person> person) : person(std::move(person)) {}
    explicit Profile(Ref<data::Home> home) : home(std::move(home)) {}

    Maybe<std::string>& name() const { return person ? person->name : home->name; }
    Maybe<std::string>& rusLan() const { return person ? person->rusLan : home->rusLan; }
    Ref<data::Pictures>& bg() const { return person ? person->bg : home->bg; }
    // NOLINTNEXTLINE(clang-analyzer-core.uninitialized.UndefReturn): it is a person's or a home's
    Maybe<double>& pickingScreen() const { return person ? person->pickingScreen : home->pickingScreen; }

    // What its pictures in the documents folder are named after. It never leads into another folder.
    std::string fileStem() const;

    // Has the editor reopened if the system ends the process while the photo picker is in front.
    enum class Form { plain, wrapped };
    void addLastScreen(Form form) const;

    // Stores it, and has the host show it.
    void handTo(ScreenHost& host) const;

    // Exactly one of them is there.
    const Ref<data::Person> person;
    const Ref<data::Home> home;
};

} // namespace vosa::app
