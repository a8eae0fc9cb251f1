#pragma once

#include "app/dialogs.h"
#include "app/login/wizard.h"
#include "scene/fps.h"

namespace vosa::app {

class Magazine;

// Holds all that the user sees after the splash, and decides between the onboarding, the tutorial and the main screen.
class MainLayout final : public scene::Node {
public:
    MainLayout();

    // Makes that decision anew, starting from nothing.
    void createContent();

private:
    // Wraps the next move of the present decision, so that it runs at most once, and not after another decision.
    Callback<void()> once(Callback<void()> move);

    void syncThenDecide();
    void openWizard(Maybe<Wizard::Stage> stage = std::nullopt);
    void loginFinish();
    void slideMainScreenIn();
    void showTutorial(Callback<void()> completion);
    void openMainScreen();
    void showSpinner(bool shown);
    void slideCoverAway();
    void goBack();

    std::shared_ptr<scene::Node> content_;
    Weak<scene::Node> cover_;
    Weak<Wizard> login_;
    Weak<Magazine> magazine_;
    Weak<scene::Node> tutorial_;
    std::shared_ptr<scene::Node> loading_;
    bool onboarding_ = false; // the screen may have been made smaller for it
    int decision_ = 0;

    Dialogs dialogs_{*this};
    scene::Fps fps_;
    Connection contentOutdated_;
    Connection cookieRead_;
};

} // namespace vosa::app
