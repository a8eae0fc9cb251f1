#include "app/app_driver.h"
#include "app/login/profile_step.h"
#include "app/login/terms_step.h"
#include "app/login/wizard.h"
#include "app/main_screen/magazine.h"
#include "app/views/tutorial.h"

namespace vosa::test {
namespace {

using testing::Contains;

constexpr const char* kFreeNumber = "37255500199";
constexpr const char* kJaansNumber = "37255500102";

class Onboarding : public testing::Test {
protected:
    Onboarding(const HostOptions& options = {}) : driver(options) {}

    void tapButton(const std::string& label) {
        driver.tapRound(label + " button");
        driver.pass(1s);
    }

    template <class Step>
    bool reaches() {
        return driver.passUntil([this] { return !driver.all<Step>().empty(); }, 20s) && (driver.pass(1200ms), true);
    }

    void signOn(const std::string& account, const std::string& language = "eng") {
        driver.launch();
        driver.pass(2500ms);
        driver.snapshot(language + "-1-language");
        driver.tapRound(language);
        driver.passUntil([this] { return driver.host.authenticators && driver.host.authenticators->open; });
        driver.signOn(account);
    }

    void reachProfile() {
        signOn("uus");
        ASSERT_TRUE(reaches<app::TermsStep>());
        tapButton(texts().accept);
        ASSERT_TRUE(reaches<app::ProfileStep>());
    }

    void fillIn(std::string_view row, const std::string& text) {
        driver.tap(driver.get(fmt::format("{} row", row)));
        driver.type(std::string(12, '\b') + text + "\n");
    }

    void dismissHint() {
        driver.pass(1s);
        driver.tap(Point{240, 200});
        driver.pass(1s);
    }

    AppDriver driver;
};

struct Newcomer {
    std::string language, locale;
    host::OsName os = host::OsName::android;
};

void PrintTo(const Newcomer& newcomer, std::ostream* stream) {
    *stream << newcomer.language;
}

class FirstStart : public Onboarding, public testing::WithParamInterface<Newcomer> {
protected:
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

    ASSERT_TRUE(reaches<app::Tutorial>());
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
    EXPECT_EQ(driver.all<app::Magazine>().size(), 1u);
    EXPECT_TRUE(driver.all<app::Tutorial>().empty());
}

INSTANTIATE_TEST_SUITE_P(Onboarding, FirstStart,
                         testing::Values(Newcomer{"est", "et", host::OsName::ios}, Newcomer{"eng", "en"},
                                         Newcomer{"rus", "ru"}),
                         [](const auto& info) { return info.param.language; });

TEST_F(Onboarding, AnAccountThatIsSetUpSkipsTheTermsAndTheProfile) {
    signOn("mari");
    ASSERT_TRUE(reaches<app::Tutorial>());
    EXPECT_THAT(driver.host.analytics.views, testing::Not(Contains("setup.terms")));

    // A tutorial that was cut short is not done.
    driver.stop();
    driver.launch();
    ASSERT_TRUE(reaches<app::Tutorial>());
    driver.back();
    EXPECT_TRUE(reaches<app::Magazine>());
    EXPECT_FALSE(driver.host.sys.exited);
}

TEST_F(Onboarding, RefusingTheTermsLeavesOnlyTheExit) {
    signOn("uus");
    ASSERT_TRUE(reaches<app::TermsStep>());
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
    fillIn("phone", kJaansNumber);
    tapButton(texts().confirm);
    ASSERT_TRUE(driver.passUntil([this] { return driver.sees(widgets::plainText(texts().profile.numberError)); }, 20s));
    driver.snapshot("verify-failed");
    EXPECT_FALSE(data::manager().people.getMe()->device);

    driver.goBack();
    fillIn("phone", kFreeNumber);
    driver.refuse("GET /api/devices", 500, 2);
    tapButton(texts().confirm);
    EXPECT_TRUE(reaches<app::Tutorial>());
}

TEST_F(Onboarding, ADeviceThatIsAddedAfterTheUserGaveUpIsDeleted) {
    reachProfile();
    dismissHint();
    fillIn("phone", kFreeNumber);
    driver.holdRoute("POST /api/devices");
    tapButton(texts().confirm);
    driver.goBack();
    driver.forgetRequests();
    driver.releaseRoute("POST /api/devices");

    EXPECT_EQ(driver.count("DELETE /api/devices/{id}"), 1);
    EXPECT_FALSE(data::manager().people.getMe()->device);
}

TEST_F(Onboarding, ALapsedCookieWithNoRecordLeadsToTheSignOn) {
    driver.host.documents.write("settings.json", R"({"language": "eng"})");
    driver.rememberSignOn("mari");
    driver.expireSignOn();
    driver.start(running<app::Application>);
    EXPECT_TRUE(driver.passUntil([this] { return driver.host.authenticators && driver.host.authenticators->open; }));
}

} // namespace

} // namespace vosa::test
