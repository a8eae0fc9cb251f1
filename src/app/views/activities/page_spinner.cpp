/*
 * Shows a half-size picture below the header that makes a turn each second, the end of one
 * starting the next, until leave() fades it out and takes it from its parent.
 */
#include "app/views/activities/page_spinner.h"

#include "app/views/common/header_bar.h"

#include <numbers>

namespace vosa::app::activities {
namespace {

constexpr double kScale = 0.5;
constexpr double kGap = 20;
constexpr Duration kTurnTime = 1s;
constexpr Duration kFadeTime = 500ms;

} // namespace

PageSpinner::PageSpinner() : Image("icons/loading.png") {
    setScale(kScale);
    setTop(screenTop() + HeaderBar::kHeight + kGap);
    turn();
}

void PageSpinner::leave() {
    anim.animate({to(alpha, 0)}, {.time = kFadeTime, .onComplete = [this] { removeSelf(); }});
}

void PageSpinner::turn() {
    // A full turn looks like none, so the jump back does not show, and each turn has the whole way
    // to go again.
    rotate.z = 0;
    anim.animate({to(rotate.z, 2 * std::numbers::pi)},
                 {.time = kTurnTime, .ease = inOutQuad, .onComplete = [this] { turn(); }});
}

} // namespace vosa::app::activities
