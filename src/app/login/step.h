#pragma once

#include "app/common.h"

namespace vosa::app {

enum class Direction { forward, back };

// One step of the onboarding. Going forward, it slides in from the right and later out to the left.
class Step : public scene::Node {
public:
    virtual void slideIn(Direction direction = Direction::forward);
    virtual void slideOut(Direction direction = Direction::forward, Callback<void()> completefunc = {});

    // True if the step has used the back key itself.
    virtual bool backInit() { return false; }

    // The step is done.
    Callback<void()> nextStep;

protected:
    explicit Step(std::string identifier);

    virtual void arrived() {}
};

} // namespace vosa::app
