/*
 * Fills a scrolling strip with a button for each geofence type, and marks the chosen one by fading
 * in a highlight on top of it. Numbers from 1 tie the pictures, the highlights and the types
 * together, so number 3 belongs to the type at index 2. Taps and preset both go through choose,
 * but only a tap calls typeChosen.
 */
#include "app/views/map/icon_strip.h"

#include "app/geofence_types.h"
#include "scene/scene.h"
#include "widgets/containers/scrollable.h"
#include "widgets/controls/button.h"

namespace vosa::app {
namespace {

constexpr double kStripHeight = 120;
constexpr double kOverhang = 120;
constexpr double kLeftPad = 35;
constexpr double kGap = 30;
constexpr Duration kFadeTime = 400ms;

} // namespace

IconStrip::IconStrip() : HeaderSection("map icons", translations().map.choose_icon) {
    const auto strip = add<widgets::Scrollable>("icons", Size{screenWidth(), kStripHeight});
    strip->position.y = kBandY;
    // The overhang is fixed and does not follow the number of icons.
    strip->contentsize.width = screenWidth() + kOverhang;

    double left = screenLeft() + kLeftPad;
    for (int number = 1; number <= std::ssize(kGeofenceTypes); ++number) {
        const auto icon = strip->add<widgets::Button>(fmt::format("map/type_{}.png", number));
        icon->identifier = fmt::format("type {}", kGeofenceTypes[number - 1]);
        icon->setLeft(left);
        icon->click = guarded([this, number] { iconClicked(number); });
        highlights_.push_back(icon->add<scene::Image>(fmt::format("map/type_{}_active.png", number)));
        highlights_.back()->alpha = 0;
        left = icon->right() + kGap;
    }

    const auto arrow = add<scene::Image>("map/arrow_right.png");
    arrow->position.y = kBandY;
    arrow->setRight(screenRight());

    focus = [this] { scene::stealPointers(*this); };
}

void IconStrip::preset(std::string_view type) {
    choose(geofenceIconNumber(type), 1ms);
}

void IconStrip::iconClicked(int number) {
    // Tapping the chosen icon again neither clears the choice nor reports it.
    if (number == chosen_)
        return;
    choose(number, kFadeTime);
    typeChosen(kGeofenceTypes[number - 1]);
}

void IconStrip::choose(Maybe<int> number, Duration time) {
    chosen_ = number;
    int current = 0;
    for (const auto& highlight : highlights_) {
        highlight->anim.stop();
        // current is raised before it is compared, so the first highlight is 1. Without a number
        // they all fade out.
        highlight->anim.animate({to(highlight->alpha, ++current == number ? 1 : 0)}, {.time = time, .ease = inOutQuad});
    }
}

} // namespace vosa::app
