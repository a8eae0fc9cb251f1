/*
 * Covers the screen while a number is being confirmed, with a header, a cancel button and one body
 * that changes with the state. showCall, showSms and showFailure each fill the body through
 * replaceBody. The constructor makes the spinner only for Kind::attempt, and showCall and
 * showFailure stop it, so they need a dialog of that kind.
 */
#include "app/login/confirmation_dialog.h"

#include "app/views/common/round_button.h"
#include "scene/label.h"
#include "scene/rectangle.h"
#include "widgets/controls/button.h"

#include <algorithm>

namespace vosa::app {
namespace {

using widgets::Loading;

constexpr double kHeaderTop = 120;
constexpr double kTextWidth = 400;
constexpr Color kNumberColor = rgb(0x29CB9C);
constexpr double kCallBoxDrop = 80;      // below the header
constexpr double kCallBoxClearance = 12; // above the spinner's ring, which fades out under it

std::shared_ptr<widgets::Text> makeCentred(const std::string& text, double size, Color color = kWhite) {
    return createCenterText(text, {.width = kTextWidth,
                                   .color = color,
                                   .fontsize = size,
                                   .font = fonts().helvetica_light,
                                   .sharpen = Sharpen::always});
}

// Draws the eye to the box without end: it waits 1500 ms, shrinks to 0.9 and grows back in 400 ms
// each, then calls itself, which makes 2300 ms a round. The callbacks refer to the box, whose own
// animation holds them.
void bounce(scene::Node& box) {
    const auto scaleTo = [&box](double scale) { return std::vector{to(box.scale.x, scale), to(box.scale.y, scale)}; };
    const auto grow = [&box, scaleTo] {
        box.anim.animate(scaleTo(1), {.time = 400ms, .ease = scene::outQuad, .onComplete = [&box] { bounce(box); }});
    };
    box.anim.animate(scaleTo(0.9), {.time = 400ms, .ease = scene::inQuad, .start = 1500ms, .onComplete = grow});
}

} // namespace

ConfirmationDialog::ConfirmationDialog(Kind kind) : Node("smsConfirm"), kind_(kind) {
    const Translations& texts = translations();
    const auto dimmer = add<scene::Rectangle>();
    dimmer->alpha = 0.75;
    dimmer->blend = true;

    header_ = add(kind == Kind::error ? makeCentred(texts.profile.errorOccured, 32)
                                      : makeCentred(texts.profile.toConfirm, 23));
    header_->setTop(screenTop() + kHeaderTop);
    if (kind == Kind::attempt) {
        loading_ = add<Loading>(Loading::Options{.text = texts.waitingforanswer, .withbg = false});
        loading_->img->setScale(0.8);
        loading_->text->setTop(loading_->img->bottom() + 20);
        loading_->position.y = 50;
    }
    cancel = add(makeRoundButton(texts.back, kOrange, 120));
    cancel->setBottom(screenBottom() - 50);
}

// The new text may have another height, so its top is set again. A body that is already up does
// not move with it, so the header has to be set first.
void ConfirmationDialog::setHeader(const std::string& text) {
    header_ = add(header_->newText(text));
    header_->setTop(screenTop() + kHeaderTop);
}

scene::Node& ConfirmationDialog::replaceBody() {
    if (body_)
        body_->removeSelf();
    // Any new body ends the failed state, so that a later failure is shown again.
    failed_ = false;
    body_ = add<scene::Node>("body");
    return *body_;
}

void ConfirmationDialog::showCall(const std::string& number, Callback<void()> tapped) {
    loading_->stop(Loading::Fade::yes);
    const auto box = replaceBody().add<widgets::Button>("login/profile_box.png");
    // A heading of three lines would push the box down onto the ring, so it moves up as far as it must.
    const double ringTop = loading_->position.y + loading_->img->top();
    // The smaller value is the higher place. With the header's bottom at -200, the ring's top at
    // -40 and a box 100 high, the choice is between -120 and -152, and the box goes to -152.
    box->setTop(std::min(header_->bottom() + kCallBoxDrop, ringTop - kCallBoxClearance - box->height()));
    box->add<scene::Label>(translations().profile.callhere, 22, fonts().helvetica_light, kWhite)->position.y =
        -box->height() / 4;
    box->add<scene::Label>(number, 42, fonts().helvetica_light, kWhite)->position.y = box->height() / 8;
    box->click = std::move(tapped);
    bounce(*box);
}

// Leaves the spinner running, unlike the other two.
void ConfirmationDialog::showSms(const std::string& number) {
    scene::Node& body = replaceBody();
    const auto shown = body.add(makeCentred(escapeRichText(number), 48, kNumberColor));
    shown->setTop(header_->bottom() + 20);
    body.add(makeCentred(translations().profile.toConfirm, 23))->setTop(shown->bottom() + 20);
}

void ConfirmationDialog::showFailure() {
    if (failed_)
        return;
    loading_->stop(Loading::Fade::yes);
    setHeader(translations().profile.usershipFailed);
    replaceBody().add(makeCentred(translations().profile.numberError, 32))->position.y = -50;
    // Set after replaceBody, which clears it. From then on a repeated failure changes nothing.
    failed_ = true;
}

} // namespace vosa::app
