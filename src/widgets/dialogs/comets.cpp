#include "widgets/dialogs/comets.h"

#include <cmath>
#include <numbers>

namespace vosa::widgets {
namespace {

constexpr const char* kPicture = "hint/comet.png";

constexpr Rect kStartArea{-300, -470, 600, 30};
constexpr Rect kTargetArea{-300, -50, 600, 150};
constexpr Rect kFlashArea{-250, -300, 500, 200};

// In degrees from the vertical.
constexpr double kLeastSlant = 40;
constexpr double kMostSlant = 50;

constexpr Duration kFallDelay = 4s;
constexpr Duration kFlashDelay = 1s;
constexpr Duration kMoveTime = 2s;

// Whole numbers, the edges included.
Point randomPointIn(Rect area) {
    const auto upTo = [](double most) { return std::floor(host::sys().random() * (most + 1)); };
    return {area.x + upTo(area.width), area.y + upTo(area.height)};
}

bool isWellSlanted(Point path) {
    const double slant = std::atan2(std::abs(path.x), path.y) * 180 / std::numbers::pi;
    return slant >= kLeastSlant && slant <= kMostSlant;
}

} // namespace

Comets::Comets(Callback<bool()> wanted)
    : Node("comets"), wanted_(std::move(wanted)), comet_(add<scene::Image>(kPicture)),
      flash_(add<scene::Image>(kPicture)) {
    comet_->position.y = -scene::screenHeight() / 2;
    flash_->alpha = 0;
}

void Comets::start() {
    anim.stop(); // those of the last showing may not have ended yet
    createCometLoc();
    cometFlash();
}

void Comets::createCometLoc() {
    if (!wanted_())
        return;
    Point from;
    Point target;
    do {
        from = randomPointIn(kStartArea);
        target = randomPointIn(kTargetArea);
    } while (!isWellSlanted(target - from));
    cometFall(from, target);
}

void Comets::cometFall(Point from, Point target) {
    comet_->alpha = 1;
    comet_->moveTo(from.x, from.y);
    anim.animate(
        {to(comet_->alpha, 0), to(comet_->position.x, target.x), to(comet_->position.y, target.y)},
        {.time = kMoveTime, .ease = scene::inOutQuad, .start = kFallDelay, .onComplete = [this] { createCometLoc(); }});
}

void Comets::cometFlash() {
    const Point place = randomPointIn(kFlashArea);
    flash_->moveTo(place.x, place.y);
    flash_->alpha = 0;
    fadeFlash(1, &Comets::fadeFlashOut);
}

void Comets::fadeFlashOut() {
    fadeFlash(0, &Comets::cometFlash);
}

void Comets::fadeFlash(double targetAlpha, void (Comets::*next)()) {
    if (!wanted_()) {
        flash_->alpha = 0;
        return;
    }
    const auto goOn = [this, next] { (this->*next)(); };
    anim.animate({to(flash_->alpha, targetAlpha)},
                 {.time = kMoveTime, .ease = scene::inOutQuad, .start = kFlashDelay, .onComplete = goOn});
}

} // namespace vosa::widgets
