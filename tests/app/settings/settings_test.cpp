/*
 * Works through the settings card's pages: hints, languages, terms, referrer, log-out, geofences
 * and feedback. The fixture signs a user in, opens the page and finds each row by its text, so the
 * tests follow rows that move when a panel opens. Checks compare what is on the screen with the
 * stored settings, the requests to the gateway and the labels from takeEvents(). That call empties
 * the event list, so each check sees what happened since the last one.
 */
#include "app/app_driver.h"
#include "app/hints.h"
#include "app/views/settings/language_list.h"
#include "app/views/settings/settings_view.h"
#include "app/views/settings/terms_panel.h"
#include "app/views/tutorial.h"
#include "widgets/controls/loading.h"
#include "widgets/fields/input.h"

namespace vosa::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using widgets::ToggleButton;

class Settings : public testing::Test {
protected:
    void openSettings(const AppDriver::ReturningUser& user = {}) {
        driver.startSignedIn(user);
        driver.openCard("settings");
        driver.openTab("seaded");
    }

    void tapAndWait(std::string_view text, Milliseconds time = 400ms) {
        driver.tapText(text);
        driver.pass(time);
    }

    double yOf(std::string_view text) { return driver.centreOf(driver.withText(text)).y; }
    // The switches share one column at x = 420, so the height of a row's text is enough to hit its
    // control.
    void tapControlOf(std::string_view text) { driver.tap(Point{420, yOf(text)}); }

    // Of this page's events since the last call, as in "Hints toggle|1".
    std::vector<std::string> takeEvents() {
        constexpr std::string_view kPrefix = "Clicks|main.settings.appsettings|";
        std::vector<std::string> labels;
        // The exchange empties the driver's list while the loop runs over the old one. Events of
        // other pages are dropped as well, so a later check cannot find them.
        for (const std::string& event : std::exchange(driver.host.analytics.events, {})) {
            if (event.starts_with(kPrefix))
                labels.push_back(event.substr(kPrefix.size()));
        }
        return labels;
    }

    AppDriver driver;
};

TEST_F(Settings, TheHintsSwitchWritesTheSettingAndFollowsTheBanners) {
    openSettings();
    driver.snapshot("settings-rows");
    tapControlOf(texts().settings.driectionstitle);
    EXPECT_EQ(data::manager().stores.settings->showHints, true);
    EXPECT_THAT(takeEvents(), ElementsAre("Hints toggle|1"));

    // Hints are switched off from outside the page here: the switch has to follow, but without
    // reporting a tap that nobody made.
    app::StoredHints::instance().switchHintsOff();
    EXPECT_FALSE(driver.the<ToggleButton>().status());
    EXPECT_THAT(takeEvents(), IsEmpty());
}

TEST_F(Settings, TheRowsWaitForTheHintToLeave) {
    driver.startSignedIn();
    driver.openCard("settings");
    data::manager().stores.settings->showHints = true;
    driver.openTab("seaded");
    driver.pass(1s);
    driver.snapshot("settings-hint");
    // The first tap meets the hint and must not reach the row, hence no event. After 1500 ms the
    // same tap opens the languages.
    tapAndWait(texts().settings.languagetitle, 1500ms);
    EXPECT_THAT(takeEvents(), IsEmpty());
    tapAndWait(texts().settings.languagetitle);
    EXPECT_TRUE(driver.sees("Eesti keel"));
}

TEST_F(Settings, OnePanelIsOpenAtATimeAndTheTermsScrollByThemselves) {
    openSettings();
    const auto& titles = texts().settings;
    const double logoutY = yOf(titles.logouttitle);
    driver.tapText(titles.languagetitle);
    // The second tap is reported but does not close the panel again, as the 270 of added height
    // shows. This is why "Open languages|0" appears twice in the events below.
    tapAndWait(titles.languagetitle); // during the move
    EXPECT_NEAR(yOf(titles.logouttitle), logoutY + 270, 0.01);
    driver.snapshot("settings-languages");

    tapAndWait(titles.eula, 3s);
    EXPECT_THAT(takeEvents(), ElementsAre("Open languages|0", "Open languages|0", "Open terms|0", "Close languages|0"));
    EXPECT_THAT(driver.all<app::LanguageList>(), IsEmpty());
    const auto& list = driver.the<app::PageList>();
    EXPECT_NEAR(list.instance->y(), -97, 1);

    const scene::Node& knob = driver.get("image(terms knob)");
    EXPECT_EQ(knob.y(), -190);
    driver.drag({240, 700}, {240, 450});
    driver.snapshot("settings-terms");
    EXPECT_GT(knob.y(), -190);
    // Three more flings are enough to bring the knob from its start at -190 to its end at 190. The
    // page behind has to stay at -97, since the terms take the gesture for themselves.
    for (int flings = 0; flings < 3; ++flings) {
        driver.fling({240, 700}, {240, 450});
        driver.pass(700ms);
    }
    EXPECT_NEAR(knob.y(), 190, 1);
    EXPECT_NEAR(list.instance->y(), -97, 1);

    tapAndWait(titles.eula);
    EXPECT_THAT(driver.all<app::TermsPanel>(), IsEmpty());
    // Closing the terms also undoes the scrolling of the page, so the log-out row is back at its
    // first height.
    EXPECT_NEAR(yOf(titles.logouttitle), logoutY, 0.01);
}

TEST_F(Settings, ANewLanguageRebuildsTheMainScreenUnderASpinner) {
    openSettings();
    // Copied now, because texts() follows the language, while the spinner still speaks the old one
    // after the switch.
    const std::string loadingInEnglish = texts().loading;
    tapAndWait(texts().settings.languagetitle);
    driver.forgetRequests();
    takeEvents();
    // English is already chosen, so this tap must change nothing: its switch stays on, and the
    // events taken later hold just the one for Russian.
    tapControlOf("English");
    driver.pass(300ms);
    EXPECT_TRUE(driver.all<ToggleButton>().at(2)->status());

    tapControlOf("Pусский");
    driver.pass(600ms);
    EXPECT_THAT(takeEvents(), ElementsAre("New language rus|0"));
    EXPECT_THAT(driver.all<app::SettingsView>(), IsEmpty());
    EXPECT_TRUE(driver.sees(loadingInEnglish));
    EXPECT_EQ(data::manager().stores.settings->language, "rus");
    EXPECT_EQ(driver.count("PUT /api/user"), 2);
    // The app stores the language as "rus" but sends it to the gateway as "ru".
    EXPECT_EQ(driver.lastBody("PUT /api/user")["language"], "ru");
    driver.pass(2300ms);
    EXPECT_THAT(driver.all<widgets::Loading>(), IsEmpty());

    driver.openCard("settings");
    driver.openTab("seaded");
    EXPECT_TRUE(driver.sees("Подсказки"));
    driver.snapshot("settings-russian");
}

TEST_F(Settings, TheReferrerPopupTakesANumberAndKeepsNothing) {
    openSettings({.language = "rus"});
    driver.forgetRequests();
    tapAndWait(texts().settings.referertitle);
    driver.snapshot("settings-referrer");
    EXPECT_TRUE(driver.host.keyboard.shown);
    EXPECT_EQ(driver.host.keyboard.type, host::KeyboardType::numeric);
    // Seventeen digits are typed and the field keeps the first fifteen.
    driver.type("12345678901234567");
    EXPECT_EQ(driver.the<widgets::Input>().string, "123456789012345");

    tapAndWait(texts().confirm);
    EXPECT_FALSE(driver.host.keyboard.shown);
    EXPECT_THAT(driver.requests(), IsEmpty());
    tapAndWait(texts().settings.referertitle);
    EXPECT_EQ(driver.the<widgets::Input>().string, "");
    tapAndWait(texts().referer.skip);
    // Skipping closes the popup without an event of its own, so the second opening is the last
    // label.
    EXPECT_THAT(takeEvents(), ElementsAre("Open referrer|0", "Send referrer|0", "Open referrer|0"));
    EXPECT_THAT(driver.all<app::Popup>(), IsEmpty());
}

TEST_F(Settings, AfterALogOutTheNextUserSeesOnlyTheirOwnFamily) {
    openSettings();
    tapAndWait(texts().settings.logouttitle);
    driver.snapshot("settings-logout");
    tapAndWait(texts().no);
    EXPECT_EQ(driver.count("GET /sso2/UI/Logout"), 0);

    // With the request held, the page is left at once but the session stays authenticated. It ends
    // when the gateway's answer is let through.
    driver.holdRoute("GET /sso2/UI/Logout");
    tapAndWait(texts().settings.logouttitle);
    tapAndWait(texts().yes);
    EXPECT_THAT(takeEvents(), ElementsAre("Open logout|0", "Close logout|0", "Open logout|0", "User logged out|0"));
    EXPECT_EQ(driver.whereabouts(), "");
    EXPECT_TRUE(data::manager().session.isAuthenticated());
    driver.releaseRoute("GET /sso2/UI/Logout");
    EXPECT_FALSE(data::manager().session.isAuthenticated());

    driver.pass(2s);
    driver.signOn("helmi");
    driver.pass(4s);
    driver.the<app::Tutorial>().finished();
    driver.pass(1s);
    const data::MainScreen& cards = data::manager().mainScreen();
    EXPECT_EQ(data::manager().people.getMe()->name, "Helmi");
    EXPECT_TRUE(cards.magazineExistsObject("phone-mari"));
    EXPECT_TRUE(cards.magazineExistsObject("router-granny-0002"));
    // Helmi's cards come from her own rights: Mari's phone and Granny's home are there, but
    // neither Mari's home from the session before nor Helmi's own phone.
    EXPECT_FALSE(cards.magazineExistsObject("router-home-0001"));
    EXPECT_FALSE(cards.magazineExistsObject("phone-helmi"));
}

TEST_F(Settings, AGeofenceSwitchSetsBothTransitionsForOneMember) {
    // Searches again on each call, because the pages are closed and rebuilt between the checks.
    // The switch is the last child in the row that holds the text.
    const auto schoolSwitch = [&]() -> ToggleButton& {
        return *dynamic_cast<ToggleButton*>(driver.withText("School").parent()->children().back().get());
    };
    const std::string change = "POST /api/geofences/fence-school/devices/phone-karl/settings";
    driver.startSignedIn();
    driver.openCard("Karl");
    driver.openTab("iq");
    EXPECT_EQ(driver.all<ToggleButton>().size(), 4);
    driver.forgetRequests();
    driver.holdReplies(change);
    driver.tap(schoolSwitch());
    driver.pass(300ms);
    driver.snapshot("settings-geofences");
    std::vector<std::string> bodies;
    for (const auto& request : driver.requests(change))
        bodies.push_back(request.body);
    // One tap sends a request each for entry and exit, and the test accepts them in either order.
    EXPECT_THAT(bodies, testing::UnorderedElementsAre(R"({"notify":false,"transitionType":"entry"})",
                                                      R"({"notify":false,"transitionType":"exit"})"));

    driver.goBack();
    // The replies arrive after the page has closed. They still have to take effect, and the two
    // together lead to one reload of the settings.
    driver.releaseRoute(change);
    EXPECT_EQ(driver.count("GET /api/geofences/settings"), 1);
    driver.openTab("iq");
    EXPECT_FALSE(schoolSwitch().status());

    // The first step leaves the tab and the second leaves Karl's card, so that Liis's can be
    // opened.
    driver.goBack();
    driver.goBack();
    driver.openCard("Liis");
    driver.openTab("iq");
    // The fence is the same for both, but the change was for Karl's phone, so the switch for Liis
    // is still on.
    EXPECT_TRUE(schoolSwitch().status());
}

TEST_F(Settings, TheFeedbackFormOpensWithMyId) {
    driver.startSignedIn();
    driver.openCard("settings");
    driver.openTab("feedback");
    driver.snapshot("settings-feedback");
    driver.tapRound("OK button");
    // The form opens outside the app, and the address carries the id of the signed-in user.
    EXPECT_THAT(driver.host.intents.opened, ElementsAre(driver.gateway().origin() + "/feedback?hash=user-mari"));
    EXPECT_THAT(driver.host.analytics.events, Contains("Clicks|main.settings.feedback|Open feedback page|0"));
}

} // namespace
} // namespace vosa::test
