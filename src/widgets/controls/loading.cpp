#include "widgets/controls/loading.h"

#include "widgets/fonts.h"

#include <numbers>

namespace vosa::widgets {
namespace {

constexpr double kDimming = 0.8;
constexpr double kIconScale = 0.5;
constexpr double kFontSize = 24;
constexpr double kCaptionGap = 5;
constexpr Duration kRevolution = 1500ms;
constexpr Duration kFadeTime = 500ms;

} // namespace

Loading::Loading(const Options& options)
    : Node("Loading"), bg(options.withbg ? add<scene::Rectangle>() : nullptr),
      img(add<scene::Image>("icons/loading.png")),
      text(add<scene::Label>(options.text, kFontSize, fontOr(&Fonts::helvetica_light, "Roboto-Light.ttf"), kWhite)) {
    if (bg) {
        bg->alpha = kDimming;
        bg->blend = true;
    }
    img->setScale(kIconScale);
    text->position.y = img->bottom() + kCaptionGap + text->height() / 2;
    resize(img->width(), img->height() + kCaptionGap + text->height());
    if (options.start)
        start();
}

void Loading::start() {
    loading_ = true;
    startTime_ = host::timestamp();
    if (visible)
        rotateAnim();
    else
        show(kFadeTime, [this] { rotateAnim(); });
}

void Loading::stop(Fade fading, Callback<void()> then) {
    loading_ = false;
    fade = fade || fading == Fade::yes;
    if (then)
        completefunc = std::move(then);
}

void Loading::rotateAnim() {
    img->anim.stop(); // a start in the middle of a turn must not leave two running
    img->rotate.z = 0;
    img->anim.animate({to(img->rotate.z, -2 * std::numbers::pi)},
                      {.time = kRevolution, .onComplete = guarded([this] { revolutionEnded(); })});
}

void Loading::revolutionEnded() {
    postspin();
    if (loading_) {
        rotateAnim();
    } else if (fade) {
        hide(kFadeTime, [this] {
            fade = false;
            std::exchange(completefunc, nullptr)();
        });
    }
}

} // namespace vosa::widgets
