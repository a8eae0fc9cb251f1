#pragma once

#include "app/screen.h"
#include "scene/focusable.h"

namespace vosa::app {

// Hosts an editor or the add screen over the whole main screen, outside the row of cards. It closes when the screen is
// done, on the back key, and on a pull-down from the top.
class ProfileOverlay final : public scene::Focusable, public ScreenHost {
public:
    enum class Kind { person, home, add };

    // `applied` gets the stored record.
    ProfileOverlay(Magazine& mainScreen, Kind kind, Subject subject, Callback<void(const Subject&)> applied = {});

    bool isClosing() const { return closing_; }

    void close() override;
    void addNewUser(const Ref<data::Person>& person) override;
    void addNewHome(const Ref<data::Home>& home) override;

private:
    void fadeOut(Duration time);
    void watchPullDown();
    double depthOf(Point point) const;
    bool isPulled(double depth, double atLeast) const;
    void pulledTo(double depth);
    void letGoAt(double depth);

    Weak<Magazine> mainScreen_;
    Callback<void(const Subject&)> applied_;
    std::shared_ptr<Screen> content_;
    Maybe<double> pressY_; // from the top edge
    bool closing_ = false;
};

} // namespace vosa::app
