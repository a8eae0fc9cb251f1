#pragma once

#include "app/login/step.h"
#include "scene/image.h"
#include "widgets/controls/loading.h"

namespace vosa::app {

// Leads a user who is not set up yet through what is left of it, over a slowly panning picture.
class Wizard final : public scene::Node {
public:
    enum class Stage { language = 1, auth, terms, profile, done };

    // It starts at the first stage that the stored data leaves open, unless it is told another.
    explicit Wizard(Maybe<Stage> overridestep = std::nullopt);

    // False if there is no going back from here.
    bool backInit();

    Callback<void()> loginFinish;

private:
    void pan();
    void nextStep();
    void reread();
    void rereadEnded(Stage stage);
    void showStep(Direction direction = Direction::forward);

    Stage loginStep_;
    std::shared_ptr<scene::Image> bg_;
    std::shared_ptr<scene::Node> content_;
    Weak<Step> curStep_;
    std::shared_ptr<widgets::Loading> loading_; // while the own user is being read again
    int rereads_ = 0;
};

} // namespace vosa::app
