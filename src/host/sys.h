#pragma once

#include "base/geometry.h"
#include "base/time.h"
#include "host/keyboard.h"
#include "host/slot.h"

namespace vosa::host {

enum class Orientation { portrait, landscape };

// The process and its surface: the clock, the frames, the screen, and the events of its life.
class SysFunctions {
public:
    virtual ~SysFunctions() = default;

    // Wall-clock time. Cheap, and safe on any thread.
    virtual Timestamp timestamp() const = 0;

    // Evenly spread from 0 up to, but not including, 1.
    virtual double random() = 0;

    // While it is on, onRepaint fires once for every frame of the display.
    virtual void setContinuousRendering(bool continuous) = 0;

    // Asks for a single frame.
    virtual void render() = 0;

    // Hides or shows the status bar. A change of the surface comes later, through onSizeChanged.
    virtual void setFullscreen(bool fullscreen) = 0;

    virtual void setScreenOrientation(Orientation orientation) = 0;
    virtual PixelSize getScreenSize() const = 0;

    // The scheduling priority of the app thread, as a nice value.
    virtual void setPriority(int nice) = 0;

    // Ends the process once the current event has been handled.
    virtual void exit() = 0;

    // Whether the system started the process again to bring the user back to where they were.
    bool isRestored() const {
        log("Checking if app is restored");
        return loisRestored();
    }

    // Set by the host before each onRepaint: whether anything but continuous rendering asks for the frame (an event, a
    // single frame, the window or a view of the host's), so that the app draws it whatever it has asked for itself.
    bool frameAskedFor = true;
    // Set by the app in each onRepaint: whether it drew, and the frame is to be shown. Continuous rendering goes on for
    // a while after the last change, and a frame that nothing has asked for is stepped but neither drawn nor shown.
    bool frameDrawn = true;

    Slot<PixelSize> onSizeChanged{"onSizeChanged"};
    Slot<> onRepaint{"onRepaint"};
    Slot<> onBackEvent{"onBackEvent"};
    Slot<const KeyEvent&> onKeyDown{"onKeyDown"};
    Slot<> onPause{"onPause"};
    Slot<> onResume{"onResume"};

private:
    virtual bool loisRestored() const = 0;
};

} // namespace vosa::host
