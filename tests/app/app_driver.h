#pragma once

#include "app/application.h"
#include "app/locale.h"
#include "data/data_manager.h"
#include "support/online_driver.h"

namespace vosa::test {

// Walks the whole app as its user, against a stand-in gateway with the demo family.
//
//     AppDriver driver;
//     driver.startSignedIn();
//     driver.openCard("doings");
//     driver.openTab("shopping");
//     driver.tapText(texts().add);
class AppDriver : public OnlineDriver {
public:
    struct ReturningUser {
        std::string account = "mari";
        std::string language = "eng";
        bool hints = false;
    };

    using OnlineDriver::OnlineDriver;

    // Starts the app on whatever documents there are, and waits until the splash has gone.
    void launch();

    // Starts it as a user who is past the onboarding, and waits until the main screen has all of the family's cards.
    void startSignedIn(const ReturningUser& user);
    void startSignedIn() { startSignedIn({}); }

    // A card goes by its type ("doings", "map", "internet", "settings", "addnew") or by a member's or a home's name,
    // and a tab of the open card by its icon. Each brings it into view, taps it, and waits until it is ready for use.
    void openCard(std::string_view typeOrName);
    void openTab(std::string_view icon);

    // Taps the round button that was given this identifier.
    void tapRound(std::string_view identifier) { tap(get(fmt::format("image({})", identifier))); }

    // Presses back, and waits until what it has closed has been dropped.
    void goBack();

    // The type of the open card and the icon of its open tab, as in "doings/shopping". Empty on the main screen.
    std::string whereabouts() const;

    // The last node of a type. Throws if there is none.
    template <class T>
    T& the() const {
        const auto found = all<T>();
        if (found.empty())
            throw std::runtime_error(fmt::format("There is no {}", typeid(T).name()));
        return *found.back();
    }

    // Saves the screen as <name>.png in the folder that VOSA_SNAPSHOTS names, if it is set.
    void snapshot(std::string_view name);
};

inline const app::Translations& texts() {
    return app::translations();
}

} // namespace vosa::test
