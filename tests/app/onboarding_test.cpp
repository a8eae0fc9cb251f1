/*
 * Takes a new user from the first launch to the main screen: language, sign-on, terms, profile,
 * verification of the phone number, tutorial. The fixture's helpers build on one another, so a
 * test can enter at the step it is about and then hold, refuse or replace the gateway's replies
 * there. Other tests measure the pauses between the screens, or start with a slow keyring or a
 * full disk. Time is simulated and moves when the driver passes it, so the order of taps, waits
 * and held replies decides what a test proves.
 */
#include "app/app_driver.h"
#include "app/login/profile_step.h"
#include "app/login/terms_step.h"
#include "app/login/wizard.h"
#include "app/main_layout.h"
#include "app/main_screen/magazine.h"
#include "app/views/tutorial.h"
#include "support/small_disk.h"
#include "widgets/controls/button.h"
#include "widgets/controls/loading.h"

namespace vosa::test {
namespace {

using testing::Contains;

// The first number can be verified for a new user, while the second is refused when it is claimed.
constexpr const char* kFreeNumber = "37255500199";
constexpr const char* kJaansNumber = "37255500102";

class Onboarding : public testing::Test {
protected:
    // The options go to the driver when it is constructed, because the operating system has to be
    // settled before the app starts.
    Onboarding(const HostOptions& options = {}) : driver(options) {}

    void tapButton(const std::string& label) {
        driver.tapRound(label + " button");
        driver.pass(1s);
    }

    template <class Step>
    bool reaches() {
        // Waits up to 20 s for the step, then lets 1.2 s pass so that it has settled before it is
        // tapped. The comma makes the extra wait count as true, and a step that did not come skips
        // it.
        return driver.passUntil([this] { return !driver.all<Step>().empty(); }, 20s) && (driver.pass(1200ms), true);
    }

    // Chooses the language and signs on, leaving the app on its way to whatever the account still
    // needs. The authenticator may not exist yet, so the wait tests for it before asking whether
    // it is open.
    void signOn(const std::string& account, const std::string& language = "eng") {
        driver.launch();
        driver.pass(2500ms);
        driver.snapshot(language + "-1-language");
        driver.tapRound(language);
        driver.passUntil([this] { return driver.host.authenticators && driver.host.authenticators->open; });
        driver.signOn(account);
    }

    // The account "uus" has neither accepted the terms nor filled in a profile, so it meets both
    // steps.
    void reachProfile() {
        signOn("uus");
        ASSERT_TRUE(reaches<app::TermsStep>());
        tapButton(texts().accept);
        ASSERT_TRUE(reaches<app::ProfileStep>());
    }

    // Twelve backspaces clear the row first. The numbers used here have 11 digits, so a second
    // call replaces the first number completely.
    void fillIn(std::string_view row, const std::string& text) {
        driver.tap(driver.get(fmt::format("{} row", row)));
        driver.type(std::string(12, '\b') + text + "\n");
    }

    // A hint covers the profile when it opens, and has to be tapped away before the rows can be
    // filled in.
    void dismissHint() {
        driver.pass(1s);
        driver.tap(Point{240, 200});
        driver.pass(1s);
    }

    void fillInUku() {
        reachProfile();
        dismissHint();
        fillIn("name", "Uku");
        fillIn("phone", kFreeNumber);
    }

    // How long it takes, to within a frame, until the condition holds.
    Milliseconds timeUntil(const std::function<bool()>& done) {
        // Both readings come from the simulated clock, so the result does not depend on the speed
        // of the machine. A condition that already holds gives about zero.
        const Timestamp from = driver.host.sys.now;
        EXPECT_TRUE(driver.passUntil(done, 20s));
        return driver.host.sys.now.load() - from;
    }

    bool seesRich(const std::string& text) const { return driver.sees(widgets::plainText(text)); }

    // Reads the first request for verification, which says whether the gateway should hold back
    // its text message. It throws if no request was sent, so it must follow the tap on confirm.
    std::string suppressDelivery() {
        return driver.requests("POST /api/devices/{device}/requestUsership").at(0).query.at("suppressDelivery");
    }

    AppDriver driver;
};

// The app names its languages with three letters, while the gateway is told a locale of two: "est"
// goes with "et".
struct Newcomer {
    std::string language, locale;
    host::OsName os = host::OsName::android;
};

// GoogleTest finds this by its name and argument, and prints the language in place of the raw
// bytes.
void PrintTo(const Newcomer& newcomer, std::ostream* stream) {
    *stream << newcomer.language;
}

class FirstStart : public Onboarding, public testing::WithParamInterface<Newcomer> {
protected:
    // The parameter is already set when GoogleTest constructs the fixture, so it can choose the
    // operating system here.
    FirstStart() : Onboarding({.os = GetParam().os}) {}
};

TEST_P(FirstStart, LeadsToTheMainScreenAndTheNextStartGoesStraightThere) {
    const auto& [language, locale, os] = GetParam();
    signOn("uus", language);
    ASSERT_TRUE(reaches<app::TermsStep>());
    driver.snapshot(language + "-2-terms");

    // A second tap, while the account is read again, skips nothing.
    driver.holdRoute("GET /api/user");
    driver.tapRound(texts().accept + " button");
    tapButton(texts().accept);
    driver.releaseRoute("GET /api/user");
    ASSERT_TRUE(reaches<app::ProfileStep>());
    driver.snapshot(language + "-3-hint");

    dismissHint();
    fillIn("name", "Uku");
    fillIn("phone", kFreeNumber);
    driver.snapshot(language + "-4-profile");
    tapButton(texts().confirm);
    driver.snapshot(language + "-5-verify");

    // However many lines the heading above it takes, the call box stays clear of the spinner's ring below it.
    const scene::Node& ring = *driver.the<widgets::Loading>().img;
    const scene::Node* box = driver.findIf([](const scene::Node& node) {
        return dynamic_cast<const widgets::Button*>(&node) && node.identifier.find("profile_box") != std::string::npos;
    });
    ASSERT_TRUE(box);
    // Vertical positions grow downwards: the box's lower edge, its centre plus half its height,
    // must lie above the ring's upper edge.
    EXPECT_LT(driver.centreOf(*box).y + box->height() / 2, driver.centreOf(ring).y - ring.height() / 2);

    ASSERT_TRUE(reaches<app::Tutorial>());
    // Three pages need three taps, and the last one leaves the tutorial.
    for (int page = 1; page <= 3; ++page) {
        driver.snapshot(fmt::format("{}-6-tutorial{}", language, page));
        tapButton(texts().forward);
    }
    ASSERT_TRUE(reaches<app::Magazine>());
    driver.pass(1s);
    driver.snapshot(language + "-7-main");
    EXPECT_TRUE(driver.all<app::Wizard>().empty());
    const auto own = data::manager().people.getMe();
    EXPECT_EQ(own->name, "Uku");
    EXPECT_TRUE(own->hasBoundDevice());
    EXPECT_EQ(driver.lastBody("PUT /api/user")["language"], locale);

    driver.stop();
    driver.launch();
    // No time passes between the launch and this check, so the main screen must be there without a
    // detour through the wizard or the tutorial.
    EXPECT_EQ(driver.all<app::Magazine>().size(), 1u);
    EXPECT_TRUE(driver.all<app::Tutorial>().empty());
}

// The language also serves as the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Onboarding, FirstStart,
                         testing::Values(Newcomer{"est", "et", host::OsName::ios}, Newcomer{"eng", "en"},
                                         Newcomer{"rus", "ru"}),
                         [](const auto& info) { return info.param.language; });

TEST_F(Onboarding, AnAccountThatIsSetUpSkipsTheTermsAndTheProfile) {
    signOn("mari");
    ASSERT_TRUE(reaches<app::Tutorial>());
    // The list of reported views shows that the terms were not opened even for a moment, which a
    // look at the current screen could not prove.
    EXPECT_THAT(driver.host.analytics.views, testing::Not(Contains("setup.terms")));

    // A tutorial that was cut short is not done.
    driver.stop();
    driver.launch();
    ASSERT_TRUE(reaches<app::Tutorial>());
    // Back ends the tutorial and leads on to the main screen; it must not close the app.
    driver.back();
    EXPECT_TRUE(reaches<app::Magazine>());
    EXPECT_FALSE(driver.host.sys.exited);
}

TEST_F(Onboarding, RefusingTheTermsLeavesOnlyTheExit) {
    signOn("uus");
    ASSERT_TRUE(reaches<app::TermsStep>());
    // Pulls the text up until the refusal is no lower than 180 on the screen. The limit of 20
    // pulls lets the test fail, not hang, if the page does not move.
    for (int pull = 0; pull < 20 && driver.get("refuse").absolutey() > 180; ++pull)
        driver.drag({240, 580}, {240, 280}, 160ms);
    driver.pass(1s);
    driver.snapshot("terms-end");
    driver.tap(driver.get("refuse"));
    driver.pass(1s);
    driver.snapshot("terms-refused");

    tapButton(texts().exit);
    EXPECT_TRUE(driver.host.sys.exited);
    EXPECT_FALSE(data::manager().people.getMe()->usageTermsAcceptedAt);
}

TEST_F(Onboarding, AFailedVerificationCanBeTriedAgainAndOutlastsARefusedPoll) {
    reachProfile();
    dismissHint();
    fillIn("name", "Uku");
    // This number belongs to another user, so the claim fails and the device must not stay with
    // the account.
    fillIn("phone", kJaansNumber);
    tapButton(texts().confirm);
    ASSERT_TRUE(driver.passUntil([this] { return seesRich(texts().profile.numberError); }, 20s));
    driver.snapshot("verify-failed");
    EXPECT_FALSE(data::manager().people.getMe()->device);

    driver.goBack();
    fillIn("phone", kFreeNumber);
    // Two failed polls must not end the second attempt; the third gets its reply and the
    // verification goes through.
    driver.refuse("GET /api/devices", 500, 2);
    tapButton(texts().confirm);
    EXPECT_TRUE(reaches<app::Tutorial>());
}

TEST_F(Onboarding, ADeviceThatIsAddedAfterTheUserGaveUpIsDeleted) {
    reachProfile();
    dismissHint();
    fillIn("phone", kFreeNumber);
    // Holding the reply lets the user leave while the gateway is still adding the device.
    driver.holdRoute("POST /api/devices");
    tapButton(texts().confirm);
    driver.goBack();
    // Clears the record of requests so that the deletion counted below can only come from the late
    // reply.
    driver.forgetRequests();
    driver.releaseRoute("POST /api/devices");

    EXPECT_EQ(driver.count("DELETE /api/devices/{id}"), 1);
    EXPECT_FALSE(data::manager().people.getMe()->device);
}

TEST_F(Onboarding, AHostThatCannotCallWaitsForTheTextAsLongAsItTakes) {
    // Set before the number is confirmed, because it decides between a call and a text message.
    driver.host.intents.ableToCall = false;
    fillInUku();
    // With the poll held the verification stays undecided for as long as the test wants.
    driver.holdRoute("GET /api/permissionRequests/{id}");
    tapButton(texts().confirm);
    driver.snapshot("verify-sms");
    EXPECT_EQ(suppressDelivery(), "false");
    EXPECT_TRUE(seesRich(texts().profile.sms));
    EXPECT_TRUE(driver.sees(kFreeNumber));
    EXPECT_TRUE(seesRich(texts().profile.toConfirm));
    EXPECT_FALSE(driver.sees(texts().profile.callhere));

    // Well past the time that a call would be given, nothing has closed the dialog.
    driver.pass(70s);
    EXPECT_TRUE(seesRich(texts().profile.sms));
    EXPECT_EQ(driver.count("DELETE /api/devices/{id}"), 0);

    driver.releaseRoute("GET /api/permissionRequests/{id}");
    EXPECT_TRUE(reaches<app::Tutorial>());
    EXPECT_TRUE(data::manager().people.getMe()->hasBoundDevice());
    EXPECT_TRUE(driver.host.intents.dialled.empty());
}

TEST_F(Onboarding, AnUncalledNumberRunsOutAndAGatewayTimeoutEndsTheAttempt) {
    constexpr const char* kToCall = "+372 600 0000";
    fillInUku();
    // Offers a call with a limit of 30 s, which the countdown below is measured against.
    driver.answer(
        "POST /api/devices/{device}/requestUsership", 200,
        R"({"id": "request-1", "validOptions": [{"callAuthMsisdn": "+372 600 0000", "callAuthTimeout": 30}]})");
    driver.answer("GET /api/permissionRequests/{id}", 200, R"({"id": "request-1", "status": "pending"})");
    tapButton(texts().confirm);
    driver.snapshot("verify-call");
    EXPECT_EQ(suppressDelivery(), "true");
    EXPECT_TRUE(seesRich(texts().profile.callToConfirm));
    EXPECT_TRUE(driver.sees(kToCall));

    // The countdown shows nothing, and closes the dialog without a word at the first frame after its 30 s.
    driver.pass(28s);
    EXPECT_TRUE(seesRich(texts().profile.callToConfirm));
    EXPECT_EQ(driver.count("DELETE /api/devices/{id}"), 0);
    driver.pass(2s);
    EXPECT_EQ(driver.count("DELETE /api/devices/{id}"), 1);
    driver.pass(1s);
    EXPECT_FALSE(seesRich(texts().profile.callToConfirm));
    // Running out of time is not shown as a failed number, unlike the gateway's own timeout
    // further down.
    EXPECT_FALSE(seesRich(texts().profile.numberError));
    EXPECT_FALSE(data::manager().people.getMe()->device);

    // Once the user has called, the dialog outlasts the countdown, until the gateway gives up on the request.
    tapButton(texts().confirm);
    driver.tap(driver.withText(kToCall));
    EXPECT_THAT(driver.host.intents.dialled, testing::ElementsAre(kToCall));
    // With the second after the tap on confirm this is more than the 30 s, so an ongoing countdown
    // would have closed the dialog.
    driver.pass(35s);
    EXPECT_TRUE(seesRich(texts().profile.callToConfirm));
    // Lifts the standing "pending" reply before the route is given its new one.
    driver.releaseRoute("GET /api/permissionRequests/{id}");
    driver.answer("GET /api/permissionRequests/{id}", 200, R"({"id": "request-1", "status": "timeout"})");
    EXPECT_TRUE(driver.passUntil([this] { return seesRich(texts().profile.numberError); }, 5s));
    EXPECT_TRUE(seesRich(texts().profile.usershipFailed));
    // The count runs over the whole test: one deletion from the countdown and one from the
    // gateway's timeout.
    EXPECT_EQ(driver.count("DELETE /api/devices/{id}"), 2);
    EXPECT_THAT(driver.host.analytics.events, testing::Not(Contains(testing::HasSubstr("unsuccessful"))));
}

// Each wait is measured from what starts it, to within a frame.
TEST_F(Onboarding, TheShellTakesItsTimeBetweenTheScreens) {
    driver.start(running<app::Application>);
    ASSERT_TRUE(driver.passUntil([this] { return driver.find("splash container") != nullptr; }));
    const scene::Node& splash = driver.get("splash container");
    // Waits for the splash to be fully opaque, the moment from which the 1500 ms are counted. The
    // result itself is not needed.
    timeUntil([&] { return splash.alpha == 1; });
    EXPECT_NEAR(timeUntil([this] { return !driver.all<app::MainLayout>().empty(); }).count(), 1500, 20);
    EXPECT_TRUE(host::layout().statusBarActive);
    EXPECT_NEAR(timeUntil([this] { return !driver.all<app::Wizard>().empty(); }).count(), 400, 20);

    driver.pass(2500ms);
    driver.tapRound("eng");
    driver.passUntil([this] { return driver.host.authenticators && driver.host.authenticators->open; });
    driver.signOn("mari");
    // The layout returning to the full height of 854 is what starts the next wait.
    timeUntil([] { return host::layout().layoutHeight == 854; });
    EXPECT_NEAR(timeUntil([this] { return !driver.all<app::Tutorial>().empty(); }).count(), 1000, 20);

    // The whole screen is narrower than the design that the shortened one gave, so the layout still leaves room for
    // the status bar, and the end of the tutorial waits once more.
    EXPECT_TRUE(host::layout().statusBarActive);
    driver.pass(1s);
    tapButton(texts().forward);
    tapButton(texts().forward);
    // Tapped without tapButton, whose extra second would use up the very wait that is measured
    // next.
    driver.tapRound(texts().forward + " button");
    timeUntil([this] { return driver.all<app::Tutorial>().empty(); });
    EXPECT_NEAR(timeUntil([this] { return !driver.all<app::Magazine>().empty(); }).count(), 1000, 20);
}

TEST_F(Onboarding, ASecondForwardWhileTheIntroLeavesTurnsToTheSecondCard) {
    signOn("mari");
    ASSERT_TRUE(reaches<app::Tutorial>());
    // The helper's pause would let the intro finish leaving, so both taps go to the driver
    // directly, 100 ms apart.
    driver.tapRound(texts().forward + " button");
    driver.pass(100ms);
    driver.tapRound(texts().forward + " button");
    EXPECT_THAT(driver.host.analytics.events, Contains("Change|setup.tutorial|Next slide|2"));
}

TEST_F(Onboarding, ALapsedCookieWithNoRecordLeadsToTheSignOn) {
    // The saved language skips the first question, and the lack of any note of a finished profile
    // is the missing record.
    driver.host.documents.write("settings.json", R"({"language": "eng"})");
    driver.rememberSignOn("mari");
    driver.expireSignOn();
    driver.start(running<app::Application>);
    EXPECT_TRUE(driver.passUntil([this] { return driver.host.authenticators && driver.host.authenticators->open; }));
}

// A keyring that asks for its password answers when the user does, which may be minutes later. Until it has said
// whether anyone is signed on, the app waits with its spinner, drawing all the while; then it goes on.
TEST_F(Onboarding, ASignedInStartDrawsWhileTheKeyringTakesItsTime) {
    driver.host.documents.write("settings.json", R"({"language": "eng", "tutorialDone": true, "profileDone": true})");
    driver.rememberSignOn("mari");
    driver.host.credentials.late = true;
    driver.launch();
    const int framesBefore = driver.frameCount();
    driver.pass(30s);
    // At 16 ms a frame, 30 s hold 1875 frames. Half of them, 937, is enough to show that drawing
    // did not stop.
    EXPECT_GE(driver.frameCount() - framesBefore, 30'000 / 16 / 2);
    EXPECT_FALSE(driver.all<widgets::Loading>().empty());
    EXPECT_TRUE(driver.all<app::Magazine>().empty());
    EXPECT_TRUE(driver.all<app::Wizard>().empty());

    driver.host.credentials.answer();
    EXPECT_TRUE(driver.passUntil([this] { return !driver.all<app::Magazine>().empty(); }));
    // No authenticator was created, so the start used the stored sign-on and did not ask for a new
    // one.
    EXPECT_FALSE(driver.host.authenticators);
    EXPECT_FALSE(seesRich(texts().net_error));
}

// A sign-on is used at once, while the keyring asks for its password, and stored once it has answered.
TEST_F(Onboarding, ASignOnGoesOnWhileTheKeyringTakesItsTime) {
    driver.launch();
    driver.pass(2500ms);
    driver.tapRound("eng");
    driver.passUntil([this] { return driver.host.authenticators && driver.host.authenticators->open; });
    // Slowed down after the start has read the keyring, so that storing the new sign-on is what
    // has to wait.
    driver.host.credentials.late = true;
    driver.signOn("uus");
    ASSERT_TRUE(reaches<app::TermsStep>());
    const int framesBefore = driver.frameCount();
    tapButton(texts().accept);
    ASSERT_TRUE(reaches<app::ProfileStep>());
    EXPECT_GT(driver.frameCount(), framesBefore);
    // The app has gone on to the profile with a cookie that it holds in memory alone.
    EXPECT_FALSE(driver.host.credentials.secrets.contains("authCookie"));

    driver.host.credentials.answer();
    EXPECT_EQ(driver.host.credentials.secrets.at("authCookie"), data::manager().session.authCookie());
    EXPECT_TRUE(data::manager().session.isAuthenticated());
}

// A first start on a full disk: the app starts, reaches the gateway with the CA bundle that it could not copy, tells
// once that the disk is full, and saves what it kept once there is room: here the gateway's public settings.
TEST_F(Onboarding, AFirstStartOnAFullDiskSaysSoAndSavesOnceThereIsRoom) {
    // Puts a small disk where the app keeps its documents, so that it can be filled without
    // touching the machine's own. It has to be in place before the launch.
    SmallDisk disk(driver.host.documents.path());
    SKIP_WITHOUT(disk);
    disk.fill();
    // Announced before the launch, since the error is logged during the start.
    driver.host.log.expectError("There is no room on the disk for");
    driver.launch();
    const std::string notice = widgets::plainText(texts().disk_full);
    ASSERT_TRUE(driver.passUntil([&] { return driver.sees(notice); }));
    driver.pass(1s);
    driver.snapshot("disk-full");
    // The request got through, so the gateway can be reached although its CA bundle was not saved.
    EXPECT_EQ(driver.requests("GET /api/public/settings").size(), 1u);
    EXPECT_EQ(driver.host.log.count("CERTFILE NOT SAVED"), 1);

    driver.tapText(texts().ok);
    driver.pass(1s);
    EXPECT_FALSE(driver.sees(notice));
    driver.tapRound("eng");
    EXPECT_TRUE(driver.passUntil([this] { return driver.host.authenticators && driver.host.authenticators->open; }));
    // An empty result shows that nothing of the settings has been written so far, although a
    // language has been chosen.
    EXPECT_EQ(driver.host.documents.read("settings.json"), "");

    disk.free();
    // Nothing is tapped here: the app tries again by itself within these 11 s. The key looked for
    // comes from the gateway's public settings, which were fetched while the disk was full.
    driver.pass(11s);
    EXPECT_THAT(driver.host.documents.read("settings.json"), testing::HasSubstr("location_update_interval"));
    EXPECT_FALSE(driver.sees(notice));
}

} // namespace

} // namespace vosa::test
