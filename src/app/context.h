#pragma once

#include "base/callback.h"
#include "base/lifetime.h"
#include "data/records/home.h"
#include "data/records/person.h"

namespace vosa::app {

class Magazine;

// Whom or what a card or a screen is about. With neither, it is about the whole family.
struct Subject {
    data::Ref<data::Person> person;
    data::Ref<data::Home> home;

    data::Maybe<data::Id> id() const { return person ? person->id : home ? home->id : std::nullopt; }
};

// What a screen may ask of whatever shows it: a card, the main screen or an overlay. A host ignores what is not its
// business, and this base stands in for one that has gone.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // Zooms the screen's page shut, or fades its overlay out.
    virtual void close() {}

    // No drag closes the page until `close` has.
    virtual void holdOpen() {}

    // Stores a new or edited record and shows it; that closes the screen.
    virtual void addNewUser(const data::Ref<data::Person>&) {}
    virtual void addNewHome(const data::Ref<data::Home>&) {}
};

// All that a screen is given.
class Context {
public:
    Context(Weak<ScreenHost> host, Weak<Magazine> mainScreen, Subject data = {})
        : mainScreen(std::move(mainScreen)), data(std::move(data)), host_(std::move(host)) {}

    ScreenHost& host() const {
        static ScreenHost nobody;
        return host_ ? *host_ : nobody;
    }

    // For a screen that this one opens in the same host.
    Context about(Subject subject) const { return {host_, mainScreen, std::move(subject)}; }

    Weak<Magazine> mainScreen;
    Subject data;
    bool fromlast = false; // the system ended the process during a pick, and the screen is to carry on from there

private:
    Weak<ScreenHost> host_;
};

} // namespace vosa::app
