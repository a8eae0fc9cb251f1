#include "desktop/window/gl_window.h"

#include <GLES2/gl2.h>

namespace vosa::desktop {
namespace {

constexpr const char* kTitle = "V.OSA";
constexpr int kTitleBarRoom = 48;
constexpr int kUnsyncedRate = 60;
constexpr int kSmallestFraction = 4;

bool isOffscreen() {
    return std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen";
}

PixelSize fitToMonitor(PixelSize screen) {
    SDL_Rect usable;
    if (isOffscreen() || SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return screen;
    const double factor =
        std::min({1.0, double(usable.w) / screen.width, double(usable.h - kTitleBarRoom) / screen.height});
    // Never narrower than the screen's own shape, which the layout would take for a phone with a status bar.
    const int height = static_cast<int>(screen.height * std::max(factor, 1.0 / kSmallestFraction));
    return {(height * screen.width + screen.height - 1) / screen.height, height};
}

} // namespace

Result<std::unique_ptr<GlWindow>> GlWindow::open(PixelSize screen, Sync sync) {
    // Under X11, SDL would otherwise ask GLX for the context, which not every server can give.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return failure("Could not open a display: {}", SDL_GetError());
    // With no display SDL settles for a surface that nobody can see, which is right only for those who asked for it.
    if (isOffscreen() && !SDL_GetHint(SDL_HINT_VIDEODRIVER))
        return failure("Could not open a display: is DISPLAY or WAYLAND_DISPLAY set?");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);

    // Held to the end of the process: a GL driver that is unloaded leaves its memory behind, as if the app had leaked
    // it.
    SDL_GL_LoadLibrary(nullptr);

    const PixelSize size = fitToMonitor(screen);
    std::unique_ptr<GlWindow> made(new GlWindow);
    made->window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                         size.height,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
    if (made->window_) {
        // A window manager can make it any size from this up, maximise it and show it full screen. Smaller still, the
        // app's picture would have hardly a pixel to its name. Not every window manager keeps to it, and the layout is
        // safe without.
        SDL_SetWindowMinimumSize(made->window_.get(), std::max(size.width / kSmallestFraction, 1),
                                 std::max(size.height / kSmallestFraction, 1));
        made->context_.reset(SDL_GL_CreateContext(made->window_.get()));
    }
    if (!made->context_)
        return failure("Could not open a window with OpenGL ES 2.0: {}", SDL_GetError());
    const int interval = sync == Sync::vertical ? 1 : 0;
    made->verticalSync_ = SDL_GL_SetSwapInterval(interval) == 0 && interval == 1;
    return made;
}

PixelSize GlWindow::size() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window_.get(), &size.width, &size.height);
    return size;
}

Point GlWindow::toPixels(Point inWindow) const {
    int points = 1;
    SDL_GetWindowSize(window_.get(), &points, nullptr);
    return inWindow * (double(size().width) / points);
}

std::chrono::microseconds GlWindow::frameTime() const {
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode);
    // A display's rate is told in whole numbers: a little faster, so that it is the sync that sets the pace.
    const int rate = verticalSync_ && mode.refresh_rate > 0 ? mode.refresh_rate + 1 : kUnsyncedRate;
    return std::chrono::microseconds(1'000'000 / rate);
}

host::Bitmap GlWindow::readPixels() const {
    const auto [width, height] = size();
    host::Bitmap picture = host::Bitmap::newWithSize(width, height).value();
    const std::span<std::uint8_t> bytes = picture.bytes();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());

    // GL counts rows from the bottom.
    const std::size_t rowSize = std::size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::ranges::swap_ranges(bytes.subspan(y * rowSize, rowSize), bytes.subspan((height - 1 - y) * rowSize));
    for (std::size_t alpha = 3; alpha < bytes.size(); alpha += 4)
        bytes[alpha] = 255;
    return picture;
}

} // namespace vosa::desktop
