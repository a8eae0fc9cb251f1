#pragma once

#include "app/main_screen/profile_overlay.h"

namespace vosa::app {

// An editor that the system closed while one of its pickers was in front.
struct InterruptedScreen {
    ProfileOverlay::Kind kind;
    Subject subject;
};

// What the settings remember of one, if this start is a restored one. Either way they forget it.
Maybe<InterruptedScreen> takeLastScreen();

} // namespace vosa::app
