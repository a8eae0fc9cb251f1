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

    // Whether such a start stops writing to the host's log once it has said which system it runs on. Nothing after
    // that is written, not even an error that ends the start-up.
    static bool silencesLog(const host::HandOver& handOver, StartUp startUp);

    // Loads what the screens share: the data, the texts, the fonts and the faces, as far as it is not loaded yet. The
    // splash has it done out of sight, a part a frame while its logo plays, so that no frame has to hold it all.
    void startServices();
    // Loads the next part of it, if any is left: whether one was.
    bool buildNextService();
    bool servicesBuilt() const;

private:
    struct Services;

    // The first steps of the start-up, which all the others rely on.
    struct Ground {
        Ground(const host::HandOver& handOver, StartUp startUp);

        host::Runtime runtime;
    };

    Ground ground_;
    scene::Scene scene_;
    std::unique_ptr<Services> services_;
    scene::FrameDriver frameDriver_;
};

} // namespace vosa::app
