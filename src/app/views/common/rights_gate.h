#pragma once

#include "app/common.h"
#include "app/context.h"

namespace vosa::widgets {
class FullAlert;
}

namespace vosa::app {

// Covers a screen about a member or a home that the user may only read, and offers to go back or to ask the owner for
// more, once unless that is refused. It takes every touch, so the screen adds it last, in place of its hint.
class RightsGate final : public scene::Node {
public:
    // The rights are asked for on the context's subject. With no `analyticsView` that is not reported.
    RightsGate(Context context, std::string analyticsView);

private:
    void askForRights();
    void offerAgain();

    const Context context_;
    const std::string analyticsView_;
    const std::shared_ptr<widgets::FullAlert> alert_;
    bool asked_ = false;
};

} // namespace vosa::app
