#pragma once

#include "scene/frame_driver.h"
#include "scene/scene.h"

namespace vosa::app {

// The least that runs on a host: a scene with two lines of text.
class SampleApplication {
public:
    explicit SampleApplication(const host::HandOver& handOver);

private:
    host::Runtime runtime_;
    scene::Scene scene_;
    scene::FrameDriver frameDriver_;
};

} // namespace vosa::app
