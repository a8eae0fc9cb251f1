#pragma once

#include "desktop/views/view_stack.h"
#include "desktop/window/desktop_keyboard.h"
#include "desktop/window/desktop_sys.h"
#include "desktop/window/mouse_touch.h"

namespace vosa::desktop {

// The app thread's life: it sleeps until something happens, hands that to the host's views or to the app, and draws.
class EventLoop {
public:
    EventLoop(GlWindow& window, PangoFonts& fonts, bool restored);

    // Until the window is closed or the app asks to end.
    void run();

    host::EventQueue events;
    Scheduler scheduler;
    DesktopSys sys;
    MouseTouch touch;
    DesktopKeyboard keyboard{sys};
    ViewStack views;

private:
    bool wantsFrame() const;
    void awaitEvents();
    void drawFrame();

    void handle(const SDL_Event& event);
    void handleWindow(const SDL_WindowEvent& event);
    void handleButton(const SDL_MouseButtonEvent& event);
    void handleWheel(const SDL_MouseWheelEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void handleText(std::string_view text);
    void movePointer(int x, int y);
    void setPaused(bool paused);
    void expose();

    GlWindow& window_;
    Point pointer_;
    bool paused_ = false;
    bool exposed_ = false;    // the window must be drawn again, whatever covers the app
    bool stepWanted_ = false; // a wake asks for a frame, to be drawn only if the app asks
    Clock::time_point nextFrame_;
};

} // namespace vosa::desktop
