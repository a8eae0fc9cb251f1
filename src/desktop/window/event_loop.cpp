/*
 * Sleeps in SDL until there is input, a due alarm or a posted event, deals with it, and draws at
 * most one frame in each turn. Presses, wheel turns, keys and text are offered to the views first,
 * and go on to the app's touch, keyboard or back event only if no view takes them. Wishes for a
 * frame gather in exposed_, stepWanted_ and sys.frameWanted, which wantsFrame weighs and drawFrame
 * clears.
 */
#include "desktop/window/event_loop.h"

#include "base/utf8.h"

namespace vosa::desktop {
namespace {

// The event carries nothing, and handle has no case for it. Its arrival ends the wait in
// awaitEvents, after which run gets to the queue. SDL lets any thread push an event.
void wakeLoop() {
    SDL_Event wake{.type = SDL_USEREVENT};
    SDL_PushEvent(&wake);
}

std::optional<Key> keyOf(const SDL_Keysym& key) {
    switch (key.sym) {
    case SDLK_ESCAPE: return Key::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::enter;
    case SDLK_TAB: return key.mod & KMOD_SHIFT ? Key::backTab : Key::tab;
    case SDLK_BACKSPACE: return Key::backspace;
    case SDLK_DELETE: return Key::del;
    case SDLK_LEFT: return Key::left;
    case SDLK_RIGHT: return Key::right;
    case SDLK_UP: return Key::up;
    case SDLK_DOWN: return Key::down;
    case SDLK_HOME: return Key::home;
    case SDLK_END: return Key::end;
    default: return std::nullopt;
    }
}

} // namespace

// The members are built in the order of their declaration, touch before views. So touch is given a
// function that asks for the density, which must not be called until views exists.
EventLoop::EventLoop(GlWindow& window, PangoFonts& fonts, bool restored)
    : events(wakeLoop), sys(window, restored), touch(scheduler, [this] { return views.density(); }),
      views(fonts, events, scheduler, window.size()), window_(window) {}

void EventLoop::run() {
    sys.onSizeChanged.fire(window_.size());
    while (!sys.exiting) {
        awaitEvents();
        if (sys.exiting)
            break;
        // Both calls are made, and the greater of their two answers decides.
        const host::FrameWanted wanted = std::max(scheduler.runDue(), events.run());
        sys.frameWanted |= wanted == host::FrameWanted::drawn;
        stepWanted_ |= wanted == host::FrameWanted::stepped;
        if (wantsFrame() && scheduler.now() >= nextFrame_)
            drawFrame();
    }
}

// Under a view that covers the app's picture, what the app would draw is not seen: it is drawn again once the view
// has gone, and until then only the views, or the window, ask for frames.
bool EventLoop::wantsFrame() const {
    const bool appSeen = !views.coversApp();
    return !paused_ && !sys.exiting &&
           (exposed_ || views.hasChanged() ||
            (appSeen && (sys.continuousRendering || sys.frameWanted || stepWanted_ || touch.touching())));
}

void EventLoop::expose() {
    exposed_ = true;
    sys.render();
}

void EventLoop::awaitEvents() {
    std::optional<Clock::time_point> until = scheduler.nextDue();
    if (wantsFrame())
        until = std::min(until.value_or(nextFrame_), nextFrame_);
    // Rounded up, since a wait of 2 ms for 2.3 ms would end too early and cost a turn of the loop
    // for nothing.
    const auto timeout = until ? std::chrono::ceil<Milliseconds>(*until - scheduler.now()) : -1ms;

    SDL_Event event;
    // A time already past gives 0, which only looks for events, and -1 waits without limit. The
    // cap of a day keeps the number within an int; a longer wait merely wakes and begins again.
    bool arrived = SDL_WaitEventTimeout(&event, until ? std::clamp<Milliseconds>(timeout, 0ms, 24h).count() : -1);
    // Everything that has queued up is handled before a frame is drawn, so a burst of pointer
    // moves costs one frame and not many.
    for (; arrived && !sys.exiting; arrived = SDL_PollEvent(&event))
        handle(event);
}

// A frame that only continuous rendering or a wake asks for, in which the app has changed nothing, is neither drawn nor
// shown.
void EventLoop::drawFrame() {
    // Keeps a steady beat without catching up on lost frames. With frames of 16 ms and one due at
    // 100, drawing at 103 sets the next to 116, still on the beat; drawing at 120 sets it to 128,
    // half a frame on, instead of 116, which has passed.
    nextFrame_ = std::max(nextFrame_ + window_.frameTime(), scheduler.now() + window_.frameTime() / 2);
    sys.frameAskedFor = exposed_ || views.hasChanged() || sys.frameWanted || touch.touching();
    // Cleared before the app repaints, so that a frame it asks for while drawing counts towards
    // the next one. frameAskedFor has to be worked out before this.
    sys.frameWanted = stepWanted_ = false;
    exposed_ = false;
    touch.report();
    sys.onRepaint.fire();
    if (!sys.frameDrawn)
        return;
    views.draw();
    window_.present();
}

void EventLoop::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Lets the app have its onPause before the loop ends, unless it is paused already.
        setPaused(true);
        sys.exit();
        break;
    case SDL_WINDOWEVENT: handleWindow(event.window); break;
    case SDL_MOUSEMOTION: movePointer(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handleButton(event.button); break;
    case SDL_MOUSEWHEEL: handleWheel(event.wheel); break;
    case SDL_KEYDOWN: handleKey(event.key); break;
    case SDL_TEXTINPUT: handleText(event.text.text); break;
    }
}

void EventLoop::handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED: expose(); break;
    case SDL_WINDOWEVENT_LEAVE: views.leave(); break;
    case SDL_WINDOWEVENT_MINIMIZED: setPaused(true); break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: setPaused(false); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The views learn the size before the app does, so that whatever its handler asks of them
        // is answered for the new surface.
        views.setSurface(window_.size());
        sys.onSizeChanged.fire(window_.size());
        expose();
        break;
    }
}

void EventLoop::movePointer(int x, int y) {
    pointer_ = window_.toPixels({double(x), double(y)});
    views.move(pointer_);
    touch.move(pointer_);
}

void EventLoop::handleButton(const SDL_MouseButtonEvent& event) {
    // Brings pointer_ to the place of the click, which the calls below use.
    movePointer(event.x, event.y);
    const bool down = event.state == SDL_PRESSED;
    if (event.button == SDL_BUTTON_RIGHT && down)
        views.rightClick(pointer_);
    if (event.button != SDL_BUTTON_LEFT)
        return;

    if (!down) {
        // A release goes to both, whereas a press reaches touch only if no view took it.
        views.release(pointer_);
        touch.release();
    } else if (!views.press(pointer_)) {
        touch.press(pointer_);
    }
}

void EventLoop::handleWheel(const SDL_MouseWheelEvent& event) {
    const Point notches{-event.preciseX, event.preciseY};
    if (views.wheel(pointer_, notches.y))
        return;
    if (SDL_GetModState() & KMOD_CTRL)
        touch.zoom(pointer_, notches.y);
    else
        touch.scroll(pointer_, notches);
}

void EventLoop::handleKey(const SDL_KeyboardEvent& event) {
    // A paste takes the path of typed text. SDL leaves the clipboard's text to its caller to free,
    // which the CPtr does once handleText has returned.
    if (event.keysym.sym == SDLK_v && event.keysym.mod & KMOD_CTRL)
        return handleText(utf8::repaired(CPtr<char, SDL_free>(SDL_GetClipboardText()).get()));

    // A held Esc would back all the way out of the app.
    const auto key = keyOf(event.keysym);
    // Repeats of Esc and Enter are dropped before the views see them, while a held Backspace or
    // arrow key goes on repeating.
    if (!key || (event.repeat && (key == Key::escape || key == Key::enter)) || views.key(*key))
        return;
    // Of the keys that no view takes, only these three mean anything to the app. Ordinary
    // characters come by SDL_TEXTINPUT instead.
    if (key == Key::escape)
        sys.onBackEvent.fire();
    else if (key == Key::enter)
        keyboard.press(host::KeyEvent::kEnter);
    else if (key == Key::backspace)
        keyboard.press(host::KeyEvent::kBackspace);
}

void EventLoop::handleText(std::string_view text) {
    if (!views.type(text))
        keyboard.type(text);
}

void EventLoop::setPaused(bool paused) {
    // Only a change counts: a window that is maximized and then restored sends two events, but the
    // app must not resume twice.
    if (std::exchange(paused_, paused) == paused)
        return;
    touch.withdraw();
    (paused ? sys.onPause : sys.onResume).fire();
    // No frame is drawn while paused, so exposed_ stays set and brings one as soon as the app
    // resumes.
    expose();
}

} // namespace vosa::desktop
