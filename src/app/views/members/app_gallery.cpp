#include "app/views/members/app_gallery.h"

#include "app/views/common/round_button.h"
#include "scene/label.h"
#include "scene/rectangle.h"
#include "scene/scene.h"
#include "widgets/controls/button.h"

#include <numbers>

namespace vosa::app {
namespace {

constexpr const char* kAuthor = "V.OSA team";
constexpr Point kReadyPlace{82.5, 300};
constexpr double kShrinkStep = 0.05;
constexpr double kLeastSpeed = 0.2;
constexpr double kArrowSpeed = 0.4;
constexpr double kTurnedAway = 0.7 * std::numbers::pi;

// Below 0, so that a picture has gone before it shows its edge.
constexpr double kAlphaWhenAway = -0.5;

constexpr Duration kTurn = 700ms;
constexpr Duration kArrowFade = 500ms;
constexpr Duration kArrowsAtFirst = 2s;
constexpr Duration kArrowsAfterTouch = 700ms;

std::shared_ptr<scene::Node> makeLine(const std::string& text) {
    return make<scene::Label>(text, 28, fonts().helvetica_light, kWhite);
}

} // namespace

AppGallery::AppGallery() : Focusable("Backgrounds gallery") {
    add<scene::Rectangle>(screenSize(), kPlum)->blend = true;
    const auto carousel = add<scene::Node>("gallery");
    for (int number = 0; Picture & picture : pictures_)
        picture.group = carousel->add<scene::Node>(fmt::format("picture {}", ++number));

    ready = add(makeRoundButton(translations().ready));
    ready->moveTo(kReadyPlace.x, kReadyPlace.y);
    cancel = add(makeRoundButton(translations().cancel));
    cancel->moveTo(-kReadyPlace.x, kReadyPlace.y);
    photoAuthor_ = add(makeLine(translations().photoAuthor));
    photoAuthor_->position.y = -screenHeight() / 2.3;
    for (const int offset : {0, 1, -1})
        loadPic(offset);

    addArrow("paw/arrow_l.png", Turn::back);
    addArrow("paw/arrow_r.png", Turn::forward);
    hideArrows(kArrowsAtFirst);

    focus = [this] {
        showArrows();
        scene::stealPointers(*this);
    };
    defocus = [this] { hideArrows(kArrowsAfterTouch); };
    swipeLeft = [this](double speed) { return turn(Turn::back, speed), false; };
    swipeRight = [this](double speed) { return turn(Turn::forward, speed), false; };
}

void AppGallery::addArrow(const char* asset, Turn direction) {
    const auto arrow = add<widgets::Button>(asset);
    arrow->setScale(0.6);
    arrow->position.x = static_cast<int>(direction) * (screenRight() - arrow->width());
    arrow->click = guarded([this, direction] { turn(direction, kArrowSpeed); });
    arrows_.push_back(arrow);
}

void AppGallery::showArrows() {
    for (const auto& arrow : arrows_) {
        arrow->anim.stop();
        arrow->anim.animate({to(arrow->alpha, 1)}, {.time = kArrowFade});
    }
}

void AppGallery::hideArrows(Duration wait) {
    for (const auto& held : arrows_) {
        scene::Node& arrow = *held;
        const auto fadeOut = [&arrow, wait] {
            arrow.anim.animate({to(arrow.alpha, 0)}, {.time = kArrowFade, .start = wait});
        };
        arrow.anim.stop();
        if (arrow.alpha < 1)
            arrow.anim.animate({to(arrow.alpha, 1)}, {.time = kArrowFade * (1 - arrow.alpha), .onComplete = fadeOut});
        else
            fadeOut();
    }
}

// Only the picture on the screen and its two neighbours are loaded. They are named by their offset from the first.

int AppGallery::numberAt(int offset) const {
    return (selected_ - 1 + offset + kPictures) % kPictures + 1;
}

void AppGallery::loadPic(int offset) {
    auto& [group, author] = pictureAt(offset);
    author = add(makeLine(kAuthor));
    author->setTop(photoAuthor_->bottom() + 5);
    author->alpha = offset == 0 ? 1 : 0;
    group->position.x = offset == 0 ? 0 : screenWidth();

    const std::string asset = assetOf(numberAt(offset));
    const auto pic = group->add<scene::Image>(asset);
    while (!fits(*pic) && pic->scale.x > kShrinkStep)
        pic->setScale(pic->scale.x - kShrinkStep);
    const auto shadow = group->add<scene::ImageMirror>(asset);
    shadow->setScale(pic->scale.x);
    shadow->setTop(pic->bottom() + 10);
    shadow->alpha = 0.4;
}

bool AppGallery::fits(const scene::Node& photo) const {
    return photo.top() >= photoAuthor_->bottom() && photo.bottom() <= cancel->top() && photo.width() <= screenWidth();
}

void AppGallery::unloadPic(int offset) {
    auto& [group, author] = pictureAt(offset);
    group->detachChildren();
    std::exchange(author, nullptr)->removeSelf();
}

void AppGallery::turn(Turn direction, double speed) {
    if (speed < kLeastSpeed || std::exchange(animating_, true))
        return;
    const int side = static_cast<int>(direction);
    unloadPic(-side);
    loadPic(2 * side);
    const Picture& out = pictureAt(0);
    const Picture& in = pictureAt(side);
    selected_ = numberAt(side);

    in.group->position.x = side * screenWidth();
    in.group->rotate.y = side * kTurnedAway;
    in.group->alpha = kAlphaWhenAway;
    anim.animate({to(out.group->position.x, -side * screenWidth()), to(out.group->rotate.y, -side * kTurnedAway),
                  to(out.group->alpha, kAlphaWhenAway), to(out.author->alpha, 0), to(in.group->position.x, 0),
                  to(in.group->rotate.y, 0), to(in.group->alpha, 1), to(in.author->alpha, 1)},
                 {.time = kTurn, .ease = inOutQuad, .onComplete = [this] { animating_ = false; }});
}

} // namespace vosa::app
