#pragma once

#include "app/app_driver.h"
#include "tour/tour_map.h"

#include <gtest/gtest-spi.h>

namespace vosa::test {

// One walk through the whole app as a new user and then as a returning one, against the stand-in gateway and its
// demo family. It saves what each step shows as a picture, and stops at the first thing that a user should not see.
//
//     Tour tour({.language = app::Language::Russian, .os = host::OsName::ios, .folder = "build/tour"});
//     tour.walk(); // throws a Tour::Fault
class Tour {
public:
    struct Options {
        app::Language language = app::Language::English;
        host::OsName os = host::OsName::android;
        PixelSize screen{480, 854};
        std::filesystem::path folder;
    };

    // Says in one line where the walk went wrong.
    struct Fault : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    explicit Tour(Options options);
    ~Tour();

    void walk();

    // What each saved picture is of, in order.
    const std::vector<std::filesystem::path>& pictures() const { return pictures_; }

private:
    void onboard();
    void visitScreens();
    void visitActivities();
    void visitHome();
    void visitMember();
    void visitOwnCards();
    void visitSettings();
    void visitAddScreen();

    // Opens a tab of the card that is open, looks at it, and closes it again.
    void visitTab(std::string_view icon, std::string_view stop, const std::vector<std::string>& texts = {});
    void backTo(std::string_view whereabouts);
    void tapRound(std::string_view button, Milliseconds then = 1s);

    // Saves the screen as this stop's picture, and checks it and all that came before it. Each text must be seen.
    void look(std::string_view stop, const std::vector<std::string>& texts = {});
    // Flings the list of the screen that is open to its end, and looks there.
    void lookAtTheEnd(std::string_view stop);
    void checkTexts(std::string_view stop, const std::vector<std::string>& expected) const;
    void checkPicture(std::string_view stop);
    void checkFailures(std::string_view stop) const;

    // A new app on a new host, or none.
    void newDriver();
    void dropDriver();
    AppDriver& driver() const { return *driver_; }
    std::string name() const;
    const app::Translations& texts() const;

    Options options_;
    int stops_ = 0;
    std::string lastStop_ = "the start";
    std::vector<std::filesystem::path> pictures_;

    // Whatever the drivers and their logs find wrong is gathered here, from every thread, and outlives them.
    testing::TestPartResultArray failures_;
    testing::ScopedFakeTestPartResultReporter reporter_{
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures_};
    std::unique_ptr<AppDriver> driver_;
    std::unique_ptr<TourMap> map_;
};

} // namespace vosa::test
