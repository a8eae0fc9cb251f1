/*
 * Shows a text and a button under the header, each placed from the bottom of the one before.
 * Tapping the button opens the survey form in the browser, with the user's own id in the address,
 * and reports the click.
 */
#include "app/views/settings/feedback.h"

#include "app/views/common/header_bar.h"
#include "app/views/common/round_button.h"
#include "data/data_manager.h"
#include "host/intent_manager.h"

namespace vosa::app {
namespace {

constexpr std::string_view kView = "main.settings.feedback";
constexpr std::string_view kDefaultForm = "https://survey.kovira.example/vosa";
constexpr double kGap = 50;

void openForm() {
    const auto own = data::manager().people.getMe();
    // Without an own id there is nothing to put in the address, so the tap opens nothing and sends
    // no event.
    if (!own || !own->id)
        return;
    // A form set by the deployment goes before the default. It must not carry a query already,
    // since "?hash=" is appended as it stands.
    const std::string_view form = host::services().deployment.feedbackUrl;
    host::services().intents.openUrl(fmt::format("{}?hash={}", form.empty() ? kDefaultForm : form, own->id->text()));
    analytics().sendEvent("Clicks", kView, "Open feedback page");
}

} // namespace

Feedback::Feedback(const Context& context) : Screen("feedback", context) {
    const Translations& texts = translations();
    const auto header = add<HeaderBar>(texts.feedback.header);
    const auto text =
        add(createText(texts.tempFeedback, {.width = 400, .fontsize = 24, .font = fonts().helvetica_light}));
    text->setTop(header->bottom() + kGap);

    const auto button = add(makeRoundButton(texts.ok));
    button->setTop(text->bottom() + kGap);
    button->click = [] { openForm(); };
    analytics().sendAppView(kView);
}

} // namespace vosa::app
