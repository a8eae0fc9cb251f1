#pragma once

#include "scene/image.h"

namespace vosa::widgets {

// The decoration of a hint's banner: one comet that falls again and again, and one at a time that flashes.
class Comets final : public scene::Node {
public:
    // They go on for as long as `wanted` gives true, which is asked between their moves.
    explicit Comets(Callback<bool()> wanted);

    void start();

private:
    void createCometLoc();
    void cometFall(Point from, Point target);
    void cometFlash();
    void fadeFlash(double targetAlpha, void (Comets::*next)());
    void fadeFlashOut();

    Callback<bool()> wanted_;
    std::shared_ptr<scene::Image> comet_;
    std::shared_ptr<scene::Image> flash_;
};

} // namespace vosa::widgets
