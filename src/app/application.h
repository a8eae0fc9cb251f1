#pragma once

#include "scene/frame_driver.h"
#include "scene/scene.h"

namespace vosa::app {

// The app, from its start on a host to its end. It owns all that lives that long.
class Application : public Instance<Application> {
public:
    // The older start-up is always in development, never stops drawing, and leaves the CA bundle's copy as it is.
    enum class StartUp { present, older };

    explicit Application(const host::HandOver& handOver, StartUp startUp = StartUp::present);
    ~Application();

    // Loads what the screens share: the data, the texts, the fonts and the faces. The splash does it, out of sight.
    void startServices();

private:
    struct Services;

    host::Runtime runtime_;
    scene::Scene scene_;
    std::unique_ptr<Services> services_;
    scene::FrameDriver frameDriver_;
};

} // namespace vosa::app
