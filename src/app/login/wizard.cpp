/*
 * Leads the user through the stages of the login, starting at the first one that the stored data
 * does not show as done. showStep exchanges the current step for the one that loginStep_ names,
 * and a step's nextStep callback moves the stage on. Before the terms and the profile, reread asks
 * for the account and its devices, and the answer may choose another stage. While that wait is on,
 * loading_ blocks both moving on and going back.
 */
#include "app/login/wizard.h"

#include "app/login/auth_step.h"
#include "app/login/language_step.h"
#include "app/login/profile_step.h"
#include "app/login/terms_step.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

using Stage = Wizard::Stage;

constexpr Duration kFirstStepDelay = 100ms;
constexpr Duration kPanLeg = 60s;
constexpr Duration kSpinnerFade = 250ms;

// Relies on the stages being numbered in the order of the onboarding. The callers stay in range:
// nextStep needs a step on show, and backInit stops at auth.
Stage operator+(Stage stage, int steps) {
    return static_cast<Stage>(static_cast<int>(stage) + steps);
}

Stage firstStage() {
    data::DataManager& manager = data::manager();
    if (!manager.stores.settings->language)
        return Stage::language;
    const auto own = manager.session.isAuthenticated() ? manager.people.getMe() : nullptr;
    if (!own)
        return Stage::auth;
    if (!own->usageTermsAcceptedAt)
        return Stage::terms;
    return own->hasBoundDevice() ? Stage::done : Stage::profile;
}

// Skips what the account has already done on another phone.
Stage stageAfterReread() {
    const auto own = data::manager().people.getMe();
    // Refreshed before its fields are read, as the stage depends on them.
    data::manager().people.refresh(own);
    if (!own || !own->usageTermsAcceptedAt)
        return Stage::terms;
    return own->device ? Stage::done : Stage::profile;
}

std::shared_ptr<Step> makeStep(Stage stage) {
    switch (stage) {
    case Stage::language: return make<LanguageStep>();
    case Stage::auth: return make<AuthStep>(AuthStep::Options{});
    case Stage::terms: return make<TermsStep>();
    case Stage::profile: return make<ProfileStep>();
    // No step for done: the null tells showStep to finish the login.
    case Stage::done: break;
    }
    return nullptr;
}

} // namespace

Wizard::Wizard(Maybe<Stage> overridestep)
    : Node("Login system"), loginStep_(overridestep ? *overridestep : firstStage()),
      bg_(add<scene::Image>("login/bg.jpg")), content_(add<scene::Node>("content")) {
    const auto backbtn = add<widgets::Button>("login/back.png");
    backbtn->setScale(0.5);
    backbtn->alpha = 0.8;
    backbtn->setLeft(screenLeft() + 10);
    backbtn->setTop(screenTop() + 10);
    backbtn->click = guarded([this] {
        if (!backInit())
            host::sys().exit();
    });

    if (loginStep_ >= Stage::terms)
        data::manager().session.me();
    bg_->setLeft(screenLeft());
    pan();
    anim.after(kFirstStepDelay, [this] { showStep(); });
}

void Wizard::pan() {
    // Half of what the picture has beyond the screen. A picture 1000 wide on a screen of 640
    // swings between 180 and -180, starting at 180, and turns round at the end of each leg.
    const double leftAligned = (bg_->width() - screenWidth()) / 2;
    bg_->anim.animate({to(bg_->position.x, bg_->x() < 0 ? leftAligned : -leftAligned)},
                      {.time = kPanLeg, .ease = inOutQuad, .onComplete = guarded([this] { pan(); })});
}

void Wizard::showStep(Direction direction) {
    // The scene keeps the leaving step until its slide ends, so curStep_ can let go of it now.
    if (Step* leaving = curStep_.get(); leaving && leaving->active)
        leaving->slideOut(direction, [leaving] { leaving->removeSelf(); });
    curStep_ = nullptr;

    const auto step = makeStep(loginStep_);
    if (!step) {
        data::manager().session.updateMe();
        loginFinish();
        return;
    }
    curStep_ = content_->add(step);
    step->nextStep = guarded([this, from = step.get()] {
        // A step that is sliding out may still report that it is done; without this test it would
        // move the stage on a second time.
        if (from == curStep_.get())
            nextStep();
    });
    step->slideIn(direction);
}

void Wizard::nextStep() {
    // A second tap during the wait would otherwise skip a stage.
    if (loading_)
        return;
    loginStep_ = loginStep_ + 1;
    if (loginStep_ == Stage::terms || loginStep_ == Stage::profile)
        reread();
    else
        showStep();
}

void Wizard::reread() {
    loading_ = add<widgets::Loading>(widgets::Loading::Options{.text = translations().waitingforanswer});

    // A completion can come again after a resend, when this wait is long over.
    const auto ifStillWaiting = [this, reread = ++rereads_](auto action) {
        return guarded([this, reread, action] {
            if (loading_ && reread == rereads_)
                action();
        });
    };
    const auto synced = ifStillWaiting([this] { rereadEnded(stageAfterReread()); });
    const auto failed = ifStillWaiting([this] {
        data::manager().session.me();
        // On failure the wizard goes on to the stage that nextStep had picked.
        rereadEnded(loginStep_);
    });
    const auto sync = ifStillWaiting([synced] { data::manager().deviceSync.getDevices(synced); });
    // The devices are asked for once the account has come, and a null person counts as a failure.
    data::manager().session.me([sync, failed](const Ref<data::Person>& own) { own ? sync() : failed(); }, failed);
}

void Wizard::rereadEnded(Stage stage) {
    // Emptied before the fade, so that repeated answers are ignored and the back key works again
    // at once.
    const auto spinner = std::exchange(loading_, nullptr);
    spinner->hide(kSpinnerFade, [&spinner = *spinner] { spinner.removeSelf(); });
    loginStep_ = stage;
    showStep();
}

bool Wizard::backInit() {
    // True swallows the key during a wait, before the first step and after the last.
    if (loading_ || !curStep_)
        return true;
    // There is nothing to go back to from here; on false, the back button's handler exits the app.
    if (loginStep_ <= Stage::auth)
        return false;
    // The step is asked first, so that an open confirmation dialog is cancelled before the stage
    // changes.
    if (!curStep_->backInit()) {
        loginStep_ = loginStep_ + -1;
        showStep(Direction::back);
    }
    return true;
}

} // namespace vosa::app
