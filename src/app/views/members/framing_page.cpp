#include "app/views/members/framing_page.h"

#include "scene/label.h"

namespace vosa::app {
namespace {

constexpr double kHintY = 100;
constexpr double kPictogramX = 80;
constexpr double kFirstLineY = 80;
constexpr double kLineOverlap = 5;
constexpr Duration kHintFade = 500ms;

// Thin white lines straight on a photo need a soft dark edge to stay readable on a bright one. It is made of a few
// faint black copies of each line, a little lower and to both sides.
constexpr Point kShadowOffsets[] = {{-1, 1}, {1, 1}, {0, 2}, {0, 3}};
constexpr double kShadowAlpha = 0.5;

std::shared_ptr<scene::Node> makePictogram(const char* asset, double x) {
    auto pictogram = make<scene::Image>(asset);
    pictogram->setScale(0.5);
    pictogram->position.x = x;
    return pictogram;
}

} // namespace

FramingPage::FramingPage() : Node("avatar picker") {
    add<scene::Rectangle>()->blend = true;
    container_ = add<scene::Node>("photo container");
}

void FramingPage::frame(host::Bitmap photo, const PhotoFramer::Options& options) {
    if (framer_)
        framer_->removeSelf();
    framer_ = container_->add<PhotoFramer>(std::move(photo), options);
    framer_->pressed = guarded([this] {
        if (gestures_->alpha > 0)
            fadeHint(0);
    });
    framer_->released = guarded([this] { fadeHint(1); });
    host::requestRepaint();
}

void FramingPage::showInstructions(std::span<const std::string> lines) {
    if (!gestures_) {
        gestures_ = add<scene::Node>("gestures");
        gestures_->position.y = kHintY;
        gestures_->add(makePictogram("gestures/swipe_around.png", -kPictogramX));
        gestures_->add(makePictogram("gestures/zoom.png", kPictogramX));
        titles_ = gestures_->add<scene::Node>("titles");
    }
    titles_->detachChildren();
    for (double y = kFirstLineY; const std::string& line : lines) {
        for (const Point offset : kShadowOffsets) {
            const auto shadow = titles_->add<scene::Label>(line, 30, fonts().helvetica_thin, kBlack);
            shadow->moveTo(offset.x, y + offset.y);
            shadow->alpha = kShadowAlpha;
        }
        const auto title = titles_->add<scene::Label>(line, 30, fonts().helvetica_thin, kWhite);
        title->position.y = y;
        y += title->height() - kLineOverlap;
    }
}

void FramingPage::fadeHint(double target) {
    gestures_->anim.stop();
    gestures_->anim.animate({to(gestures_->alpha, target)}, {.time = kHintFade, .ease = inOutQuad});
}

} // namespace vosa::app
