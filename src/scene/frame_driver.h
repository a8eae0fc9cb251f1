#pragma once

#include "base/instance.h"
#include "host/layout.h"
#include "scene/node.h"

namespace vosa::scene {

// Joins the host's events to the scene for as long as it lives, and opens the root at the first size event.
class FrameDriver : public Instance<FrameDriver> {
public:
    using RootFactory = std::function<std::shared_ptr<Node>()>;

    explicit FrameDriver(RootFactory makeRoot);
    ~FrameDriver();

    // Lays the app out anew for a drawn area of this many pixels.
    void changeScreenSize(Size area, host::StatusBar statusBar);

private:
    void sizeChanged(PixelSize surface);
    void showAt(Size size);

    RootFactory makeRoot_;
};

} // namespace vosa::scene
