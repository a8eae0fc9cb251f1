/*
 * Shows the terms in a clipped scroller, with a thin track and a knob at the right edge. The
 * scroller and the knob aren't wired to each other: after each step placeKnob reads the scroller's
 * offset and moves the knob to match.
 */
#include "app/views/settings/terms_panel.h"

#include "app/views/common/row_style.h"
#include "scene/circle.h"
#include "scene/fbo_object.h"
#include "scene/rectangle.h"

namespace vosa::app {
namespace {

constexpr double kHeight = 400;
constexpr double kClipWidth = 450;
constexpr double kTextWidth = 380;
constexpr double kTextInset = 10; // above and below it
constexpr double kTextAlpha = 0.75;
constexpr double kTrackLength = 380;
constexpr double kTrackInset = 39;
constexpr double kKnobSize = 10;

} // namespace

TermsPanel::TermsPanel() : Node("terms panel", {screenWidth(), kHeight}) {
    rows::addBand(*this, {.alpha = rows::kInnerAlpha});
    addText();
    rows::addShadow(*this);
    addIndicator();
    postStep = [this] { placeKnob(); };
}

void TermsPanel::addText() {
    const auto clip = add<scene::FboObject>("terms clip", Size{kClipWidth, kHeight});
    scroller_ = clip->add<widgets::Scrollable>("terms", Size{kTextWidth, kHeight});
    scroller_->setLeft(screenLeft() + rows::kMargin);
    scroller_->pointerStealer = true;
    scroller_->alpha = kTextAlpha;

    const auto text =
        scroller_->add(createText(translations().terms.content,
                                  {.width = kTextWidth, .fontsize = rows::kFontSize, .font = fonts().helvetica_light}));
    text->setTop(-kHeight / 2 + kTextInset);
    // The content is never lower than the window: a text of 1000 gives 1020, one of 200 gives 400
    // and doesn't scroll.
    scroller_->contentsize.height = std::max(text->height() + 2 * kTextInset, kHeight);
    scroller_->visibledistance = screenHeight() + text->height() / 2;
}

void TermsPanel::addIndicator() {
    const auto track = add<scene::Rectangle>(Size{1, kTrackLength}, kWhite);
    track->position.x = screenRight() - kTrackInset;
    track->alpha = 0.5;
    track->blend = true;
    knob_ = add<scene::Circle>("terms knob", Size{kKnobSize, kKnobSize}, kWhite);
    knob_->moveTo(track->x(), track->top());
}

void TermsPanel::placeKnob() {
    // The offset runs from 0 to minus the hidden height. With a content of 1020 that is 620, so an
    // offset of -310 gives a share of 0.5 and puts the knob in the middle. The floor of 1 avoids a
    // division by zero when the whole text fits.
    const double share = -scroller_->instance->y() / std::max(scroller_->contentsize.height - kHeight, 1.0);
    // Clamping keeps the knob between -190 and 190 when the list is pulled past its ends, and a
    // knob already in place isn't written to.
    if (const double y = (std::clamp(share, 0.0, 1.0) - 0.5) * kTrackLength; y != knob_->y())
        knob_->position.y = y;
}

} // namespace vosa::app
