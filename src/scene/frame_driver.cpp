/*
 * Fills the host's event slots with functions that forward to the scene, and empties them again in
 * the destructor. A size event goes through showAt, which opens the root the first time and then
 * passes the size on. A repaint event either draws the scene or only steps it, depending on
 * whether a frame was asked for.
 */
#include "scene/frame_driver.h"

#include "scene/scene.h"

namespace vosa::scene {
namespace {

void logInStaging(std::string_view line) {
    if (host::inStaging())
        host::log("{}", line);
}

} // namespace

FrameDriver::FrameDriver(RootFactory makeRoot) : makeRoot_(std::move(makeRoot)) {
    host::SysFunctions& sys = host::sys();
    Scene& scene = Scene::instance();

    sys.onSizeChanged = [this](PixelSize surface) { sizeChanged(surface); };
    // A constructor that throws gets no destructor call, so the slot that has captured `this` must
    // be emptied here or it would dangle.
    try {
        host::services().touch.start();
    } catch (...) {
        sys.onSizeChanged = nullptr; // this driver will never have been
        throw;
    }
    host::services().touch.onTouchEvent = [&scene](std::span<const host::TouchRecord> records) {
        scene.touch(records);
    };
    sys.onBackEvent = [&scene] {
        scene.back();
        host::requestRepaint();
    };
    sys.onKeyDown = [&scene](const host::KeyEvent& key) { scene.keydown(key); };
    sys.onPause = [&scene] {
        logInStaging("sys.onPause");
        scene.pause();
    };
    sys.onResume = [&scene] {
        logInStaging("----- APP IS RESUMED ------");
        scene.resume();
    };
    sys.onRepaint = [&scene, &sys] {
        host::RepaintPolicy& repaint = host::Runtime::instance().repaint;
        // takeRequest() stands first so that it runs even when frameAskedFor is set; the other way
        // round, `||` would skip it and the request would not be taken.
        const bool asked = repaint.takeRequest() || sys.frameAskedFor;
        sys.frameDrawn = asked;
        if (asked)
            scene.draw();
        else
            scene.stepUnseen();
        repaint.frameDrawn();
    };
}

FrameDriver::~FrameDriver() {
    host::services().touch.stop();
    host::services().touch.onTouchEvent = nullptr;

    host::SysFunctions& sys = host::sys();
    sys.onSizeChanged = nullptr;
    sys.onKeyDown = nullptr;
    for (host::Slot<>* slot : {&sys.onBackEvent, &sys.onPause, &sys.onResume, &sys.onRepaint})
        *slot = nullptr;
}

void FrameDriver::sizeChanged(PixelSize surface) {
    host::Layout& layout = host::layout();
    const Size size{static_cast<double>(surface.width), static_cast<double>(surface.height)};
    logInStaging("sys.onSizeChanged");
    // A resized window's drawn area is smaller than the window, so only a phone's repeat is recognised by it.
    const bool sameScreen = !layout.screenResized && host::sys().getScreenSize() == layout.screen;
    // Only staging drops a repeat. Elsewhere an unchanged size is fitted and shown again.
    if (host::inStaging() && sameScreen && size == Size{layout.layoutWidth, layout.layoutHeight})
        return;
    showAt(layout.fitSurface(size, host::sys()));
}

void FrameDriver::changeScreenSize(Size area, host::StatusBar statusBar) {
    host::Layout& layout = host::layout();
    layout.changeScreenSize(area, statusBar, host::sys());
    showAt(area);
    host::log("screenSizeChanged({:.14g}, {:.14g}) - {:.14g}, {:.14g} | {:.14g}, {:.14g}", area.width, area.height,
              layout.layoutWidth, layout.layoutHeight, layout.screenWidth, layout.screenHeight);
}

void FrameDriver::showAt(Size size) {
    Scene& scene = Scene::instance();
    // std::exchange empties makeRoot_ before the factory runs, so the root is opened once, even if
    // opening it leads back here. The size follows, when the root is already in place.
    if (const RootFactory makeRoot = std::exchange(makeRoot_, nullptr))
        scene.openScene(makeRoot());
    scene.screenSizeChanged(size);
}

} // namespace vosa::scene
