/*
 * Builds one screen over the main screen, fades it in, and takes it away by a fade that ends in
 * removal. A screen that is done hands its record to addNewUser() or addNewHome(), which store it
 * first, then pass the stored copy to the main screen and to the callback. A pull runs through
 * pressY_: the press sets it, drags shrink the screen against it, and the release either closes or
 * springs back. closing_ is set when a fade-out begins, and from then on drags and releases are
 * ignored.
 */
#include "app/main_screen/profile_overlay.h"

#include "app/faces.h"
#include "app/main_screen/magazine.h"
#include "data/data_manager.h"
#include "scene/rectangle.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

constexpr Duration kFade = 300ms;
constexpr Duration kFadeWhenPulledAway = 50ms;
constexpr Duration kSpringBack = 200ms;
constexpr Duration kHomeEditorBuilt = 400ms;

constexpr double kHandleHeight = 120;
constexpr double kPullThatFades = 100;
constexpr double kPullThatCloses = 200;

std::string_view screenFor(ProfileOverlay::Kind kind) {
    using enum ProfileOverlay::Kind;
    return kind == person ? "editPersonProfileView" : kind == home ? "editDomiraProfileView" : "addView";
}

} // namespace

ProfileOverlay::ProfileOverlay(Magazine& mainScreen, Kind kind, Subject subject, Callback<void(const Subject&)> applied)
    : Focusable("profile changing"), mainScreen_(&mainScreen), applied_(std::move(applied)) {
    alpha = 0;
    focus = [this] {
        if (const Node* holder = scene::pointerStealer(); !holder || !holder->masterSteal)
            scene::stealPointers(*this);
    };

    Context context(Weak<ScreenHost>(*this, *this), mainScreen_, std::move(subject));
    if (kind == Kind::add) {
        context.fromlast = true;
        const auto backdrop = add<scene::Rectangle>(screenSize(), kPlum);
        backdrop->alpha = 0.8;
        backdrop->blend = true;
    }
    content_ = add(makeScreen(screenFor(kind), context));
    // The screen may call close() while it is being built. The fade-out is then already under way,
    // and show() must not work against it.
    if (closing_)
        return;
    show(kFade);
    // Until the hooks are set pressY_ stays empty, so a home editor can't be pulled for its first
    // 400 ms.
    if (kind == Kind::home)
        anim.after(kHomeEditorBuilt, [this] { watchPullDown(); });
    else
        watchPullDown();
}

void ProfileOverlay::close() {
    fadeOut(kFade);
}

void ProfileOverlay::fadeOut(Duration time) {
    // Set before the fade starts, so that a finger still on the screen can't go on shrinking it or
    // bring it back.
    closing_ = true;
    hide(time, [this] { removeSelf(); });
}

void ProfileOverlay::addNewUser(const Ref<data::Person>& person) {
    // Asked before the update, because afterwards the person is found whether they were new or
    // not.
    const bool wasStored = data::manager().people.getUser(*person) != nullptr;
    if (const auto stored = data::manager().people.updateUser(person, data::Save::now); stored && mainScreen_) {
        if (wasStored)
            Faces::instance().renew(*stored);
        mainScreen_->addNewUser(stored);
        mainScreen_->showEdited(stored);
        applied_({.person = stored});
    }
    close();
}

void ProfileOverlay::addNewHome(const Ref<data::Home>& home) {
    const auto stored = data::manager().homes.updateHome(home, data::Save::now);
    if (mainScreen_)
        mainScreen_->newHomes({stored});
    close();
    applied_({.home = stored});
}

// The hooks measure from the screen's centre, which sinks as the screen shrinks, and the pull is measured from the top
// edge of the display.
double ProfileOverlay::depthOf(Point point) const {
    return point.y + content_->absolutey() - screenTop();
}

void ProfileOverlay::watchPullDown() {
    content_->relativePress = guarded([this](Point point) { pressY_ = depthOf(point); });
    content_->relativeDrag = guarded([this](Point point) { pulledTo(depthOf(point)); });
    content_->relativeRelease = guarded([this](Point point) { letGoAt(depthOf(point)); });
}

bool ProfileOverlay::isPulled(double depth, double atLeast) const {
    // With a press at 50 and the finger now at 160 the pull is 110: enough to fade the screen, too
    // little to close it on release. A press at 120 or lower down never counts, nor does a drag
    // without a press.
    return pressY_ && *pressY_ < kHandleHeight && depth - *pressY_ > atLeast;
}

// The screen shrinks towards the bottom edge, a little with every move.
void ProfileOverlay::pulledTo(double depth) {
    if (closing_ || !isPulled(depth, kPullThatFades) || content_->isTyping())
        return;
    // The loss is per move and grows with the depth, so it adds up: a move at depth 250 takes 0.05
    // off the alpha and 0.025 off the scale.
    content_->alpha = std::max(content_->alpha - depth / 5000, 0.0);
    content_->setScale(content_->scale.x - depth / 10000);
    // Has to follow setScale(), since the new size moves the bottom edge.
    content_->setBottom(screenBottom());
    if (content_->alpha == 0)
        fadeOut(kFadeWhenPulledAway);
}

void ProfileOverlay::letGoAt(double depth) {
    if (closing_ || !pressY_)
        return;
    if (isPulled(depth, kPullThatCloses))
        return close();
    // pulledTo() changes alpha along with scale and position, so an alpha of 1 means there is
    // nothing to bring back.
    if (Screen& screen = *content_; screen.alpha != 1)
        screen.anim.animate(
            {to(screen.alpha, 1), to(screen.scale.x, 1), to(screen.scale.y, 1), to(screen.position.y, 0)},
            {.time = kSpringBack});
}

} // namespace vosa::app
