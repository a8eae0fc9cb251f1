/*
 * Lays out a column of bands under a header bar: a heading, then a band with a switch for each row
 * of `kChoices`. A switch takes its state from the user's settings when it is built, and a click
 * reports the new state to analytics and sends it on as a settings update. The hint comes last,
 * through the base class, which then controls when the content takes touches.
 */
#include "app/views/activities/action_hints.h"

#include "app/views/activities/parts.h"
#include "app/views/common/header_bar.h"
#include "data/data_manager.h"
#include "widgets/controls/toggle_button.h"

namespace vosa::app::activities {
namespace {

using data::UserSettings;

constexpr const char* kAnalyticsPath = "main.activities.suggestions";
constexpr double kBandHeight = 90;
constexpr double kHeadingWidth = 400;
constexpr double kLabelWidth = 300;
constexpr double kTextSize = 22;

// Pointers to members let a row name its text and its setting, so that the switch reads and
// updates the same one. `label` goes to analytics and into the switch's identifier, and is not
// shown to the user.
struct Choice {
    std::string Translations::ActionHints::*text;
    Maybe<bool> UserSettings::*setting;
    const char* label;
};

constexpr Choice kChoices[] = {
    {&Translations::ActionHints::shopping, &UserSettings::shopping_update_notify, "shopping"},
    {&Translations::ActionHints::messages, &UserSettings::notice_update_notify, "notice"},
    {&Translations::ActionHints::events, &UserSettings::reminder_update_notify, "reminder"},
};

// Below those that are there, and beneath them, so that their shadow falls on it.
std::shared_ptr<scene::Node> addTextBand(scene::Node& content, const std::string& text, double width, host::Font font) {
    // Each band is inserted at the front, so the front child is the lowest so far. Its bottom must
    // be read before the new band is inserted and takes that place. In a content 600 high, the
    // tops are at -300, -210, -120 and -30.
    const double edge = content.children().empty() ? -content.height() / 2 : content.children().front()->bottom();
    const auto band = content.addAt(0, make<scene::Node>("band", Size{screenWidth(), kBandHeight}));
    band->setTop(edge);
    addBand(*band, kRowBand);
    addShadow(*band);
    band->add(createText(text, {.width = width, .color = kWarmGrey, .fontsize = kTextSize, .font = std::move(font)},
                         {.middle = true}))
        ->setLeft(screenLeft() + kEdgeMargin);
    return band;
}

void addSwitch(scene::Node& band, const Choice& choice) {
    const auto me = data::manager().people.getMe();
    // The dereference binds tighter than `.*`, so the member is picked from the settings
    // themselves. The status stays empty if there is no user or there are no settings.
    const Maybe<bool> status = me && me->settings ? *me->settings.*choice.setting : std::nullopt;
    const auto toggle = band.add<widgets::ToggleButton>(widgets::ToggleButton::Options{.status = status});
    toggle->identifier = fmt::format("{} switch", choice.label);
    toggle->setRight(screenRight() - kEdgeMargin);
    // The row is captured by value, so the callback does not depend on the parameter's lifetime.
    toggle->hasClicked = [choice](bool on) {
        analytics().sendEvent("Clicks", kAnalyticsPath, choice.label, on ? 1 : 0);
        data::manager().push.updateUserSettings(choice.setting, on);
    };
}

} // namespace

ActionHints::ActionHints(const Context& context) : ActivityScreen("actionHints", context) {
    // As high as the screen less the header and set at the bottom, so the first band starts where
    // the header ends.
    const auto content = add<Node>("content", Size{screenWidth(), screenHeight() - HeaderBar::kHeight});
    content->setBottom(screenBottom());

    const auto& texts = translations().actionhints;
    addTextBand(*content, texts.notify, kHeadingWidth, fonts().helvetica_regular);
    for (const Choice& choice : kChoices)
        addSwitch(*addTextBand(*content, texts.*choice.text, kLabelWidth, fonts().helvetica_light), choice);

    add<HeaderBar>(translations().familyhints.title);
    addHint(translations().hints.actionhints, content);
}

void ActionHints::show() {
    analytics().sendAppView(kAnalyticsPath);
    ActivityScreen::show();
}

} // namespace vosa::app::activities
