#pragma once

#include "scene/frame_driver.h"
#include "scene/scene.h"

namespace vosa::app {

// The app, from its start on a host to its end. It owns all that lives that long.
class Application : public Instance<Application> {
public:
    explicit Application(const host::HandOver& handOver) : runtime_(handOver) {}

private:
    host::Runtime runtime_;
    scene::Scene scene_;
    scene::FrameDriver frameDriver_{[] { return scene::make<scene::Node>("Paldrom application"); }};
};

} // namespace vosa::app
