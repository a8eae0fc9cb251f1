#include "app/main_layout.h"

#include "app/main_screen/magazine.h"
#include "app/views/tutorial.h"
#include "data/data_manager.h"
#include "scene/frame_driver.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

using data::SettingsDocument;
using host::StatusBar;

constexpr double kHeightUnderStatusBar = 0.9625;
constexpr Duration kWizardDelay = 400ms;
constexpr Duration kSyncRetry = 5s;
constexpr Duration kResizeTime = 1s;
constexpr Duration kSlide = 500ms;
constexpr Duration kTutorialFade = 300ms;

// The camera follows, so that what is drawn at an edge lies at that edge, and where it is touched.
void changeScreenSize(Size area, StatusBar statusBar) {
    scene::FrameDriver::instance().changeScreenSize(area, statusBar);
    scene::Scene& scene = scene::Scene::instance();
    scene.current()->setCamera(scene::createProjectionAndView(screenSize(), scene.camera->near, scene.camera->far));
}

void useWholeScreen() {
    const PixelSize screen = host::sys().getScreenSize();
    changeScreenSize({static_cast<double>(screen.width), static_cast<double>(screen.height)}, StatusBar::hidden);
}

void showStatusBar(double heightShare) {
    const host::Layout& layout = host::layout();
    changeScreenSize({layout.layoutWidth, layout.layoutHeight * heightShare}, StatusBar::shown);
}

Ref<data::Person> storedOwnRecord() {
    const data::People& people = data::manager().people;
    return people.getUser(people.myId());
}

template <class T>
void removeIfThere(Weak<T>& node) {
    if (const auto gone = std::exchange(node, nullptr))
        gone->removeSelf();
}

} // namespace

MainLayout::MainLayout()
    : Node("Paldrom Application"), content_(add<scene::Node>("content")), cover_(add<scene::Image>("splash.jpg")),
      contentOutdated_(data::manager().contentOutdated.connect([this] { createContent(); })),
      cookieRead_(data::manager().session.cookieRead.connect([this] { createContent(); })) {
    add(data::manager().node());
    postPause = [] { data::manager().stores.saveAll(); };
    postResume = host::requestRepaint;
    step = [this] { fps_.updateFps(); };
    backPressed = [this] {
        goBack();
        return false;
    };
    createContent();
    slideCoverAway();
}

Callback<void()> MainLayout::once(Callback<void()> move) {
    return guarded([this, decision = decision_, move] {
        if (decision != decision_)
            return;
        ++decision_;
        move();
    });
}

void MainLayout::createContent() {
    ++decision_;
    removeIfThere(login_);
    removeIfThere(magazine_);
    removeIfThere(tutorial_);
    data::DataManager& manager = data::manager();
    manager.magazine = nullptr;
    showSpinner(false);
    // Whether anyone is signed on is not known until the keyring has answered, which may be after a dialog of its own.
    if (!manager.session.isCookieKnown())
        return showSpinner(true);

    const auto own = manager.people.getMe();
    if (own && own->hasBoundDevice()) {
        if (!manager.session.isAuthenticated())
            manager.session.showAuth();
        if (std::exchange(onboarding_, false))
            useWholeScreen();
        showTutorial([this] { openMainScreen(); });
    } else if (own ? !own->device : manager.session.isAuthenticated()) {
        syncThenDecide();
    } else {
        openWizard();
    }
}

void MainLayout::syncThenDecide() {
    if (!loading_)
        showSpinner(true);
    const auto decide = once([this] {
        showSpinner(false);
        data::DataManager& manager = data::manager();
        if (const auto own = storedOwnRecord(); own && own->device) {
            manager.stores.saveAll();
            createContent();
        } else {
            // With no record of the user even now, the cookie has lapsed.
            openWizard(!own && manager.stores.settings->language ? Maybe(Wizard::Stage::auth) : std::nullopt);
        }
    });

    // A call that is kept to be sent again may be displaced by a later one, and its completion with it.
    const auto retry = once([this] { syncThenDecide(); });
    const auto failed = [this, decide, retry](data::Failure failure) {
        failure == data::Failure::refusal ? decide() : anim.after(kSyncRetry, retry);
    };
    data::manager().deviceSync.fullsync(decide, guarded(failed));
}

void MainLayout::showSpinner(bool shown) {
    if (loading_)
        std::exchange(loading_, nullptr)->removeSelf();
    if (shown)
        loading_ = add<widgets::Loading>(widgets::Loading::Options{.text = translations().loading});
}

void MainLayout::openWizard(Maybe<Wizard::Stage> stage) {
    const auto open = once([this, stage] {
        login_ = content_->add<Wizard>(stage);
        login_->loginFinish = once([this] { loginFinish(); });
    });
    const bool wasOnboarding = std::exchange(onboarding_, true);
    if (host::isIos()) {
        showStatusBar(1);
        return open();
    }
    if (!data::manager().session.isAuthenticated() && !wasOnboarding)
        showStatusBar(kHeightUnderStatusBar);
    anim.animate({}, {.time = kWizardDelay, .onComplete = open});
}

// Runs twice on a first start, the second time once the tutorial is over, and each run gives the screen time to settle
// if the status bar is still in the way.
void MainLayout::loginFinish() {
    onboarding_ = false;
    removeIfThere(magazine_);
    const auto goOn = once([this] {
        if (data::manager().stores.settings->tutorialDone == true)
            slideMainScreenIn();
        else
            showTutorial([this] { loginFinish(); });
    });
    if (!host::layout().statusBarActive)
        return goOn();
    useWholeScreen();
    anim.after(kResizeTime, goOn);
}

void MainLayout::slideMainScreenIn() {
    data::manager().stores.settings.set(&SettingsDocument::profileDone, true);
    openMainScreen();
    magazine_->position.x = screenWidth();
    std::vector<scene::Track> slide{to(magazine_->position.x, 0)};
    if (login_)
        slide.push_back(to(login_->position.x, -screenWidth()));
    content_->anim.animate(std::move(slide),
                           {.time = kSlide, .ease = inOutQuad, .onComplete = once([this] { removeIfThere(login_); })});
}

void MainLayout::showTutorial(Callback<void()> completion) {
    if (data::manager().stores.settings->tutorialDone == true)
        return completion();

    const auto tutorial = add<Tutorial>();
    tutorial_ = tutorial;
    tutorial->alpha = 0;
    tutorial->show(kTutorialFade);
    tutorial->finished = once([completion] {
        data::manager().stores.settings.set(&SettingsDocument::tutorialDone, true);
        completion();
    });
}

void MainLayout::openMainScreen() {
    magazine_ = content_->add<Magazine>();
}

void MainLayout::slideCoverAway() {
    cover_->anim.animate(
        {to(cover_->position.x, -screenWidth())},
        {.time = kSlide, .ease = inOutQuad, .start = kSlide, .onComplete = guarded([this] { removeIfThere(cover_); })});
}

void MainLayout::goBack() {
    if (magazine_ ? magazine_->backInit() : login_ && login_->backInit())
        return;
    data::manager().stores.saveAll();
    printObjectTree();
    host::sys().exit();
}

} // namespace vosa::app
