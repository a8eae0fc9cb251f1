/*
 * Shows the terms in a clipped, scrollable area with a slider beside it, a refuse button below the
 * text and a confirm button at the bottom of the screen. The step function moves the slider's dot
 * after the scroller. Accepting hands over to the wizard through nextStep, while refusing fades
 * reading_ out against a farewell and swaps the confirm button for one that exits. Positions are
 * measured from the centre, with y growing downwards.
 */
#include "app/login/terms_step.h"

#include "app/views/common/round_button.h"
#include "data/data_manager.h"
#include "scene/circle.h"
#include "scene/fbo_object.h"
#include "scene/label.h"
#include "scene/rectangle.h"

namespace vosa::app {
namespace {

constexpr std::string_view kView = "setup.terms";
constexpr double kTextTop = -175;
constexpr double kRefuseBelowText = 60;
constexpr double kLowestSeenY = 200; // below it, the refuse button is scrolled out of the text area
constexpr double kBackArrowRoom = 60;
constexpr double kShortScreen = 830;
constexpr Duration kFarewellFade = 500ms;

std::shared_ptr<scene::Label> makeLine(const std::string& text, double size) {
    auto line = make<scene::Label>(text, size, fonts().helvetica_light, kWhite);
    // Shrinks a line that is too wide but does not enlarge a short one. On a screen 640 wide there
    // is room for 520, so a line of 650 is scaled by 0.8.
    line->setScale(line->scale.x * std::min(1.0, (screenWidth() - 2 * kBackArrowRoom) / line->width()));
    return line;
}

std::shared_ptr<scene::Node> makeHeader(const char* picture, const std::string& text) {
    auto header = make<scene::Image>(picture);
    header->setTop(screenTop());
    header->add(makeLine(text, 28));
    return header;
}

std::shared_ptr<scene::Node> makeFarewell() {
    const auto& texts = translations().terms;
    auto farewell = make<scene::Node>("failure");
    const auto first = farewell->add(makeLine(texts.error.mainTitle[0], 34));
    first->position.y = -40;
    const auto second = farewell->add(makeLine(texts.error.mainTitle[1], 34));
    // Lies one line height below the first, which keeps the gap right if makeLine has shrunk
    // either of them.
    second->position.y = first->bottom() + second->height();
    farewell->add(makeLine(texts.error.subTitle, 24))->position.y = second->bottom() + 50;
    farewell->add(makeHeader("content/orange_header.png", texts.title_error));
    return farewell;
}

} // namespace

TermsStep::TermsStep()
    : Step("Terms"), textArea_{screenWidth() / 1.26, screenHeight() / 2.135}, reading_(add<scene::Node>("reading")) {
    analytics().sendAppView(kView);
    addText();
    reading_->add(makeHeader("content/green_header.png", translations().login.success));

    const auto title = reading_->add(makeLine(translations().terms.title, 28));
    title->setLeft(screenLeft() + 50);
    // The text area is centred on 0, so this puts the title 20 above its upper edge.
    title->setBottom(-textArea_.height / 2 - 20);
    addSlider();
    showConfirm(translations().accept, [this] { accept(); });
    step = [this] { moveSliderDot(); };
}

void TermsStep::addText() {
    scroller_ = reading_->add<scene::FboObject>("terms clip", textArea_)->add<widgets::Scrollable>("terms", textArea_);
    const auto text = scroller_->add(createText(
        translations().terms.content,
        {.width = textArea_.width, .fontsize = 18, .font = fonts().helvetica_light, .sharpen = Sharpen::always}));
    text->setTop(kTextTop);
    addRefuseButton(text->bottom() + kRefuseBelowText);

    // However short a translation is, the refuse button can be scrolled into view.
    const double throughButton = text->height() + 2 * kRefuseBelowText + kTextTop + textArea_.height / 2;
    scroller_->contentsize.height = std::max({1.1 * text->height() + kTextTop, throughButton, textArea_.height});
    scroller_->visibledistance = screenHeight() + text->height();
}

void TermsStep::addRefuseButton(double y) {
    const auto picture = make<scene::Image>("login/noagree.png");
    const auto label = picture->add<scene::Label>(translations().terms.noagree, 32, fonts().helvetica_regular, kWhite);
    // Both widths are taken before the picture is scaled, so they compare in the same units.
    if (label->width() > picture->width() - 20)
        label->setScale(0.42);
    picture->setScale(0.5);
    if (screenHeight() < kShortScreen)
        picture->position.y = screenHeight() * 0.05;

    const auto button = scroller_->add<scene::Focusable>("refuse", Size(picture->size));
    button->position.y = y;
    button->add(picture);
    button->click = guarded([this, &button = *button] {
        // Tested at the time of the tap, as scrolling moves the button: at 150 the tap refuses, at
        // 260 it is ignored.
        if (button.absolutey() <= kLowestSeenY)
            refuse();
    });
}

void TermsStep::addSlider() {
    const auto slider = reading_->add<scene::Node>("slider");
    slider->position.x = screenRight() - 39;
    const auto line = slider->add<scene::Rectangle>(Size{1, textArea_.height}, kWhite);
    line->alpha = 0.5;
    line->blend = true;
    dot_ = slider->add<scene::Circle>("slider dot", Size{10, 10}, kWhite);
}

// Replaces the button at the bottom, so there is one at a time. It is added to the step and not to
// reading_, so it stays when the text fades out.
void TermsStep::showConfirm(const std::string& label, Callback<void()> action) {
    if (confirm_)
        confirm_->removeSelf();
    const auto button = add(makeRoundButton(label));
    button->setBottom(screenBottom() - 50);
    button->click = guarded([action] { action(); });
    confirm_ = button;
}

void TermsStep::arrived() {
    data::manager().session.me();
}

void TermsStep::moveSliderDot() {
    // Scrolling down makes the instance's y negative, hence the sign. The divisor is at least 1,
    // which covers contents no higher than the area.
    const double share = -scroller_->instance->y() / std::max(scroller_->contentsize.height - textArea_.height, 1.0);
    // A share of 0 puts the dot at the line's upper end, 0.5 at its middle and 1 at its lower end.
    dot_->position.y = (std::clamp(share, 0.0, 1.0) - 0.5) * textArea_.height;
    // The share exceeds 1 only when the text is pulled past its end; the flag keeps the event to
    // one per step.
    if (share > 1 && !std::exchange(reachedEnd_, true))
        analytics().sendEvent("Change", kView, "Terms reached end");
}

void TermsStep::accept() {
    // Sent before nextStep, which makes the wizard read the account again to choose the stage.
    data::manager().session.acceptTerms();
    nextStep();
    analytics().sendEvent("Clicks", kView, "Terms agreed");
}

void TermsStep::refuse() {
    // The refuse button stays in the scene while reading_ fades, so a second tap must not add
    // another farewell.
    if (std::exchange(refused_, true))
        return;
    const auto farewell = add(makeFarewell());
    farewell->alpha = 0;
    showConfirm(translations().exit, [] {
        analytics().sendEvent("Clicks", kView, "Terms not agreed");
        host::sys().exit();
    });
    anim.animate({to(reading_->alpha, 0), to(farewell->alpha, 1)}, {.time = kFarewellFade, .ease = inOutQuad});
}

} // namespace vosa::app
