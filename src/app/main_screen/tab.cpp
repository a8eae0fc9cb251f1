/*
 * Holds a light front and a heavy screen in one scroller and crossfades between them as the tab
 * opens and closes. While closed, the tab is shown from a frozen picture, which is refreshed when
 * the front's content changes. Opening unfreezes it and loads the screen; closing fades back to
 * the front and, after a delay on anim, unloads the screen and freezes again. Apart from that,
 * followZoom() checks the size at each step and switches between drawing through the picture and
 * drawing directly.
 */
#include "app/main_screen/tab.h"

#include "app/screen.h"
#include "scene/image_ref.h"
#include "scene/scene.h"

namespace vosa::app {
namespace {

using widgets::ScreenHooks;

constexpr double kOpenBackgroundAlpha = 0.8;
constexpr double kFullSize = 0.95;
constexpr double kFrontShowing = 0.95;
// Longer than the longest fadeTime(), so the screen is still there until its fade-out has ended.
constexpr Duration kDropAfterClose = 1100ms;
constexpr Duration kDropMapAfterResume = 1300ms;

Duration fadeTime() {
    return host::isIos() ? 800ms : 1000ms;
}

// A drag that starts in this band at the top pulls the tab shut; below it, touches are the screen's alone.
double handleHeight() {
    return host::isIos() ? 125 : 100;
}

std::shared_ptr<widgets::Scrollable> makeScroller() {
    auto scroller = make<widgets::Scrollable>("article page");
    scroller->swipespeed = screenHeight();
    scroller->maxspeed = 150;
    scroller->inertia = 10;
    scroller->movethreshold = 100;
    scroller->loaddistance = scroller->visibledistance = 2 * screenHeight();
    scroller->autoload = false;
    return scroller;
}

} // namespace

Tab::Tab(const Context& context, CardRecord card)
    : Page("articlepage", std::move(card)), maincontent_(add<scene::Node>("maincontent")),
      closedBackground_(maincontent_->add<scene::ImageCopy>(*make<scene::Image>("content/article_bg.png"))),
      openBackground_(maincontent_->add<scene::Rectangle>(screenSize(), kPlum)),
      scroller_(maincontent_->add(makeScroller())), front_(scroller_->add<TabFront>(record)) {
    openBackground_->blend = true;
    openBackground_->alpha = 0;
    openBackground_->visible = false;
    addPointerArea();
    // The front has no text yet at this point. It reports through contentloaded once it has, and
    // the picture is then taken again.
    renderAndFreeze();
    front_->contentloaded = guarded([this] { refreshIfFrozen(); });

    // The name and the context are captured by value, because the screen is built only when the
    // body loads.
    body_ = scroller_->add<widgets::LazyRequire2>(
        "app/views/" + record.body,
        [name = record.body, context = context.about(record.data)] { return makeScreen(name, context); });
    body_->useCache = true;
    body_->alpha = 0;
    body_->loadlistener = guarded([this] { fitBody(); });

    active = false;
    step = [this] { followZoom(); };
    postPause = [this] {
        if (isMap())
            host::requestRepaint();
        refreshIfFrozen();
    };
    postResume = [this] { resumed(); };
    postDeactivate = [this] {
        if (front_->alpha > kFrontShowing)
            refreshIfFrozen();
    };
}

void Tab::addPointerArea() {
    const auto area = add<scene::Focusable>("pointer area", Size{screenWidth(), screenHeight() - handleHeight()});
    area->setBottom(screenBottom());
    area->focus = guarded([this] {
        // A holder with masterSteal keeps the pointer; from others the tab takes it, but only
        // while it is active.
        const scene::Node* holder = scene::pointerStealer();
        if (active && !(holder && holder->masterSteal))
            scene::stealPointers(*maincontent_);
    });
}

void Tab::fitBody() {
    const double height = std::max(screenHeight(), body_->content->height());
    // Positions are those of centres, so this lines up the top edges. On a screen 800 high, a body
    // of 1000 moves down by 100 and its top lies at 100 - 500 = -400, the top of the screen.
    body_->position.y = (body_->content->height() - screenHeight()) / 2;
    scroller_->contentsize.height = scroller_->loaddistance = scroller_->visibledistance = height;
}

void Tab::tell(void (ScreenHooks::*hook)()) const {
    // Keeps the content alive during the call, in case the hook makes the body drop it.
    const auto held = body_->content;
    if (ScreenHooks* screen = body_->screen())
        (screen->*hook)();
}

void Tab::bypassStarted() {
    // Cancels a drop that is still waiting from the last close. Without this, a tab reopened
    // within 1.1 s would lose its screen while in use.
    anim.stop();
    unfreeze();
    // Comes before tell(), which does nothing as long as there is no screen.
    body_->load_content();
    tell(&ScreenHooks::bypassStarted);

    body_->alpha = 0;
    body_->show(fadeTime());
    front_->hide(fadeTime());
    // Animated by hand rather than with show(), because it has to end at 0.8 and a fade-out may
    // still be running on it.
    openBackground_->anim.stop();
    openBackground_->visible = true;
    openBackground_->alpha = 0;
    openBackground_->anim.animate({to(openBackground_->alpha, kOpenBackgroundAlpha)},
                                  {.time = fadeTime(), .ease = inOutQuad});
    closedBackground_->hide(fadeTime());
}

void Tab::bypassEnded() {
    anim.stop();
    tell(&ScreenHooks::bypassEnded);
    showFront(fadeTime());
    dropScreenAfter(kDropAfterClose);
}

void Tab::showFront(Duration time) {
    body_->hide(time);
    front_->show(time);
    openBackground_->hide(time);
    closedBackground_->show(time);
}

void Tab::dropScreenAfter(Duration delay) {
    anim.after(delay, [this] {
        // The screen goes first, so the picture that is frozen next is of the front alone.
        body_->unload_content();
        renderAndFreeze();
    });
}

// At full size the content is drawn straight to the screen.
void Tab::followZoom() {
    const bool fullSize = fillsScreen(kFullSize);
    // Goes on only when the size has crossed the threshold, so each crossing calls its hook once
    // and not at every step.
    if (fullSize == std::exchange(dobypassFbo, fullSize))
        return;
    if (fullSize)
        return tell(&ScreenHooks::enteredPage);

    // A frozen tab that already shows its front gets a new frozen picture; in other cases one
    // update of the picture is enough.
    if (fboUpdatesDisabled && front_->alpha > kFrontShowing)
        renderAndFreeze();
    else
        updateFbo();
    tell(&ScreenHooks::leftPage);
}

void Tab::resumed() {
    const bool looksOpen = body_->visible || front_->alpha < kFrontShowing;
    // On iOS a map is shut on every resume, and another tab only if it is frozen, below full size
    // and still looks open.
    if (host::isIos() && (isMap() || (fboUpdatesDisabled && absolutescalex() <= kFullSize && looksOpen))) {
        snapClosed();
    } else if (fboUpdatesDisabled && isMap()) {
        // Elsewhere a frozen map goes back to its front almost at once, and its screen is dropped
        // later.
        showFront(1ms);
        dropScreenAfter(kDropMapAfterResume);
    }
    refreshIfFrozen();
}

void Tab::snapClosed() {
    // The screen must hear of the end before it is unloaded, as tell() can't reach it afterwards.
    tell(&ScreenHooks::bypassEnded);
    body_->unload_content();
    body_->alpha = openBackground_->alpha = 0;
    body_->visible = openBackground_->visible = false;
    front_->alpha = closedBackground_->alpha = 1;
    front_->visible = closedBackground_->visible = true;
    renderAndFreeze();
    dropScreenAfter(kDropAfterClose);
    host::requestRepaint();
}

} // namespace vosa::app
