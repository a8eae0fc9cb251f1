/*
 * Lets the user pick a language from a row of round buttons below invitations in Estonian, English
 * and Russian. The constructor parks the headings above the screen and makes the buttons
 * transparent; slideIn drops the headings, and the end of the last drop starts the fade of the
 * buttons. A tap sets the locale and then reports the step as done.
 */
#include "app/login/language_step.h"

#include "scene/label.h"
#include "widgets/controls/circle_button.h"

namespace vosa::app {
namespace {

constexpr double kFirstHeadingY = -280;
constexpr double kButtonStep = 150;
constexpr Duration kEntrance = 800ms;
constexpr Duration kStagger = 100ms;

} // namespace

LanguageStep::LanguageStep() : Step("Language") {
    // Undoes the offset from Step's constructor, because slideIn here moves the headings and not
    // the step itself.
    position.x = 0;
    analytics().sendAppView("setup.language");

    const Translations& texts = translations();
    for (const std::string& invitation : {texts.est, texts.eng, texts.rus})
        headings_.emplace_back(add<scene::Label>(invitation, 40, fonts().helvetica_light, kWhite))
            ->setBottom(screenTop());
    // The exchange hands over the old x and moves on, so the buttons land at -150, 0, 150 and so
    // on.
    for (double x = -kButtonStep; const Language language : kLanguages)
        addButton(language, std::exchange(x, x + kButtonStep));
}

void LanguageStep::addButton(Language language, double x) {
    const std::string id(languageId(language));
    const auto button = add<widgets::CircleButton>(
        widgets::CircleButton::Options{.identifier = id, .color = kPlum, .label = id, .activeColor = kGreen});
    button->position.x = x;
    button->alpha = 0;
    button->click = guarded([this, language, id] {
        analytics().sendEvent("Clicks", "setup.language", "Language chosen:" + id);
        // Has to come before nextStep, which makes the wizard build the following step at once.
        Locale::instance().setLanguage(language);
        nextStep();
    });
    buttons_.push_back(button);
}

void LanguageStep::slideIn(Direction) {
    active = true;
    double y = kFirstHeadingY;
    for (Duration delay{}; const auto& heading : headings_) {
        scene::Animation drop{.time = kEntrance, .ease = inOutQuad, .start = delay};
        // The three drops start at 0, 100 and 200 ms and take 800 ms, so the buttons follow after
        // a second.
        if (heading == headings_.back())
            drop.onComplete = guarded([this] { showButtons(); });
        heading->anim.animate({to(heading->position.y, y)}, drop);
        y += heading->height();
        delay += kStagger;
    }
}

void LanguageStep::showButtons() {
    for (Duration delay{}; const auto& button : buttons_)
        anim.animate({to(button->alpha, 1)}, {.time = kEntrance, .ease = inOutQuad, .start = delay += kStagger});
}

void LanguageStep::slideOut(Direction, Callback<void()> completefunc) {
    Step::slideOut(Direction::forward, std::move(completefunc));
}

} // namespace vosa::app
