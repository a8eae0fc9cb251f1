/*
 * Opens a GL window and makes a framebuffer of one pixel in its context. Whichever of the two is
 * bound receives the drawing calls that follow, and keepPixels makes that choice. Presenting does
 * something only for a visible window, while reading pixels is left to the window.
 */
#include "support/test_surface.h"

#include "desktop/window/gl_window.h"

#include <GLES2/gl2.h>

namespace vosa::test {
namespace {

std::unique_ptr<desktop::GlWindow> openWindow(PixelSize size, Display display) {
    using Sync = desktop::GlWindow::Sync;
    if (display == Display::offscreen) {
        // Tests run side by side, so more threads for each would only get in one another's way.
        setenv("LP_NUM_THREADS", "0", 0);
        // SDL picks its video driver when video starts, so this has to precede the opening of the
        // window. The override priority also beats a driver named in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    auto window = desktop::GlWindow::open(size, display == Display::window ? Sync::none : Sync::vertical);
    if (!window)
        throw std::runtime_error(window.error());
    return std::move(*window);
}

// Attaches to the framebuffer that is bound at the time, so the caller binds its own first.
void attachPixel(GLenum attachment, GLenum format) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, 1, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

} // namespace

TestSurface::TestSurface(PixelSize size, Display display) : window_(openWindow(size, display)), display_(display) {
    glGenFramebuffers(1, &discard_);
    glBindFramebuffer(GL_FRAMEBUFFER, discard_);
    attachPixel(GL_COLOR_ATTACHMENT0, GL_RGB565);
    attachPixel(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT16);
    keepPixels(true);
}

TestSurface::~TestSurface() = default;

void TestSurface::keepPixels(bool keep) {
    // Framebuffer 0 is the window's own.
    glBindFramebuffer(GL_FRAMEBUFFER, keep || display_ == Display::window ? 0 : discard_);
}

void TestSurface::present() {
    if (display_ == Display::window)
        window_->present();
}

host::Bitmap TestSurface::readPixels() const {
    return window_->readPixels();
}

} // namespace vosa::test
