#pragma once

#include "app/common.h"

namespace vosa::app {

inline constexpr Duration kSlideTime = 600ms;

// Brings one full-screen page in from the right while another leaves to the left. `arrived` is the leaving page's.
inline void slideOver(scene::Node& leaving, scene::Node& coming, Callback<void()> arrived, Duration time = kSlideTime) {
    coming.position.x = screenWidth();
    coming.anim.animate({to(coming.position.x, 0)}, {.time = time, .ease = inOutQuad});
    leaving.anim.animate({to(leaving.position.x, -screenWidth())},
                         {.time = time, .ease = inOutQuad, .onComplete = std::move(arrived)});
}

// The same for a page that takes the other's place in its parent for good. With no time it is there at once.
inline void replaceWith(scene::Node& leaving, const std::shared_ptr<scene::Node>& coming, Duration time = kSlideTime) {
    leaving.parent()->add(coming);
    if (time == Duration::zero())
        leaving.removeSelf();
    else
        slideOver(
            leaving, *coming, [&leaving] { leaving.removeSelf(); }, time);
}

} // namespace vosa::app
