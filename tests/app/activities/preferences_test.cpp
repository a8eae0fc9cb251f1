/*
 * Checks on the preferences tab that the switches show the user's stored settings, and that a tap
 * on one sends the others along with it.
 */
#include "app/activities/activities_driver.h"
#include "widgets/controls/toggle_button.h"

namespace vosa::test {
namespace {

using testing::Contains;

TEST(ActivitiesPreferences, ASwitchSendsTheWholeSet) {
    ActivitiesDriver driver;
    driver.editGateway([](Json& state) {
        // Only the shopping setting is stored. The reminder switch has no value here and starts
        // out on, which is why a single tap sends false for it.
        gateway::recordOf(state["accounts"], "user-mari")["settings"] = {{"shopping_update_notify", false}};
    });
    driver.open("iq");
    driver.snapshot("preferences");
    EXPECT_FALSE(dynamic_cast<widgets::ToggleButton&>(driver.get("shopping switch")).status());

    driver.tap(driver.get("reminder switch"));
    const Json sent = driver.lastBody("PUT /api/user/settings")["settings"];
    EXPECT_EQ(sent["shopping_update_notify"], false);
    EXPECT_EQ(sent["reminder_update_notify"], false);
    EXPECT_THAT(driver.host.analytics.events, Contains("Clicks|main.activities.suggestions|reminder|0"));
}

} // namespace
} // namespace vosa::test
