#pragma once

#include "widgets/containers/transition.h"

// The transitions that come with the carousels, measured for the screen as it is at the call.
namespace vosa::widgets::transitions {

Transition dissolve();
Transition scale();
Transition zoom();

namespace horizontal {

Transition reflection();
Transition basic_move();
Transition move_in();
Transition reveal();
Transition object_push();
Transition coverflow();
Transition perspective();
Transition revolve();

} // namespace horizontal

namespace vertical {

Transition basic_move();
Transition move_in();
Transition reveal();
Transition object_push();
Transition coverflow();
Transition revolve();
Transition timepicker();

} // namespace vertical
} // namespace vosa::widgets::transitions
