/*
 * Puts the name into the question and shows it as an alert on the page, where the first option
 * deletes and the second cancels.
 */
#include "app/views/rights/confirm_deletion.h"

#include "base/strings.h"
#include "widgets/dialogs/alert.h"

namespace vosa::app {
namespace {

constexpr Duration kFadeOut = 500ms;

} // namespace

std::string withUser(std::string_view text, std::string_view name) {
    return replaceAll(text, "{USER}", name);
}

void confirmDeletion(scene::Node& page, std::string_view question, std::string_view name,
                     Callback<void(bool confirmed)> answered) {
    // The name is escaped before it goes in, so that markup characters in it appear as typed.
    const auto alert =
        page.add<widgets::Alert>(widgets::Alert::Options{.message = withUser(question, escapeRichText(name)),
                                                         .option1 = translations().delete_,
                                                         .option2 = translations().cancel});
    alert->optionChosen = [&alert = *alert, answered](widgets::Choice choice) {
        // The alert stays visible for the fade of 500 ms, and a second tap in that time must not
        // answer again.
        alert.optionChosen = nullptr;
        answered(choice == widgets::Choice::first);
        alert.hide(kFadeOut, [&alert] { alert.removeSelf(); });
    };
}

} // namespace vosa::app
