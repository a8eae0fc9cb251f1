#pragma once

#include "base/c_ptr.h"
#include "base/result.h"
#include "host/bitmap.h"

#include <SDL.h>

#include <chrono>

namespace vosa::desktop {

// A window with a current OpenGL ES 2.0 context.
class GlWindow {
public:
    enum class Sync { vertical, none };

    // It is as large as the virtual screen, or as much of that as the monitor has room for. Without a vertical sync
    // a swap returns at once, which only a benchmark wants.
    static Result<std::unique_ptr<GlWindow>> open(PixelSize screen, Sync sync = Sync::vertical);

    // Of the surface, which on a dense monitor has more pixels than the window has points.
    PixelSize size() const;
    Point toPixels(Point inWindow) const;

    // The least time from one frame to the next. Some drivers promise a vertical sync and never wait for it.
    std::chrono::microseconds frameTime() const;

    void present() { SDL_GL_SwapWindow(window_.get()); }

    // What has been drawn and not yet presented.
    host::Bitmap readPixels() const;

private:
    GlWindow() = default;

    CPtr<SDL_Window, SDL_DestroyWindow> window_;
    CPtr<void, SDL_GL_DeleteContext> context_;
    bool verticalSync_ = false;
};

} // namespace vosa::desktop
