#include "desktop/desktop_test.h"
#include "desktop/views/sign_on_form.h"
#include "support/processor_time.h"

#include <nlohmann/json.hpp>

namespace vosa::desktop {
namespace {

constexpr const char* kLogin = "POST /sso2/UI/Login";

using test::processorTime;

struct SignOn : DesktopTest {
    void open(const host::SignOnRequest& request) {
        form.emplace(views, SignOnServer{gateway().origin(), gateway().caFile(), "installation"});
        form->onReceiveToken = [this](const host::SignOnResult& result) { results.push_back(result); };
        form->onAuthCancel = [this] { ++cancels; };
        form->authenticate(request);
    }

    void submit(const char* account, const char* password) {
        views.type(account);
        views.key(Key::tab);
        views.type(password);
        views.key(Key::enter);
    }

    std::string complaint() {
        host.runEventsUntil([&] { return !form->complaint().empty(); });
        return form->complaint();
    }

    std::optional<SignOnForm> form;
    std::vector<host::SignOnResult> results;
    int cancels = 0;
};

TEST_F(SignOn, AWrongPasswordStaysInTheFormAndTheRightOneGivesAToken) {
    open({.locale = "ru", .strongAuth = true, .reAuth = true});
    host.runEventsUntil([&] { return !form->note().empty(); });
    submit("mari", "guess");
    EXPECT_EQ(complaint(), "Неверная учётная запись или пароль.");
    look(*form, "sign_on_refused");

    views.type("dõo");
    views.key(Key::left);
    views.key(Key::backspace);
    views.type("em");
    click({240, 600});
    host.runEventsUntil([&] { return !results.empty(); });
    EXPECT_THAT(results, testing::ElementsAre(testing::FieldsAre(testing::Ne(""), "", "profile-mari")));
    EXPECT_FALSE(form->isOpen());
    EXPECT_EQ(cancels, 0);
    EXPECT_THAT(host.log.lines(), testing::ElementsAre("M:authenticate ru"));

    const auto sent = nlohmann::json::parse(gateway().traffic().requests(kLogin).back().body);
    EXPECT_TRUE(sent["strongAuth"] && sent["reAuth"] && sent["installationId"] == "installation");
    form->logout("ru");
    ASSERT_TRUE(gateway().traffic().awaitRequests("GET /sso2/UI/Logout"));
}

TEST_F(SignOn, ThePasswordIsMasked) {
    const auto lookWith = [&](const char* password) {
        open({.locale = "et"});
        host.runEventsUntil([&] { return !form->note().empty(); });
        views.key(Key::enter);
        views.type(password);
        return look(*form, "sign_on").getPixelData();
    };
    EXPECT_TRUE(lookWith("aaaa") == lookWith("WõWЯ"));
    EXPECT_FALSE(lookWith("aaaa") == lookWith("aaaaa"));
}

// A note is laid out when it comes, and a word in it that is wider than a line is broken quickly.
TEST_F(SignOn, AKeyIsAnsweredAtOnceUnderANoteOfAHundredThousandLetters) {
    const nlohmann::json page{{"note", {{"en", "Note: " + std::string(100'000, 'w')}}}};
    gateway().traffic().inject("GET /sso2/UI/Login", {.answer = gateway::Reply{.body = page.dump()}});
    open({.locale = "en"});
    host.runEventsUntil([&] { return !form->note().empty(); });
    const auto before = processorTime();
    look(*form, "sign_on_long_note");
    EXPECT_LT(processorTime() - before, 3s);

    for (const char* letter : {"m", "a", "r", "i"}) {
        const auto typed = processorTime();
        views.type(letter);
        (void)form->snapshot();
        EXPECT_LT(processorTime() - typed, 100ms);
    }
}

TEST_F(SignOn, NothingIsSentToAServerWithTheWrongCertificate) {
    standIn = gateway::Gateway::start({.wrongHostName = true}).value();
    open({.locale = "en"});
    submit("mari", "demo");
    EXPECT_EQ(complaint(), "The server does not answer. Try again later.");
    EXPECT_TRUE(gateway().traffic().requests().empty());
}

TEST_F(SignOn, EachCallGetsExactlyOneAnswer) {
    open({.locale = "en"});
    form->authenticate({.locale = "en"});
    gateway().traffic().inject(kLogin, {.hold = true});
    submit("mari", "demo");
    ASSERT_TRUE(gateway().traffic().awaitRequests(kLogin));
    views.key(Key::escape);
    EXPECT_EQ(cancels, 0);

    gateway().traffic().release(kLogin);
    submit("jaan", "demo");
    host.runEventsUntil([&] { return !form->isOpen() && !results.empty(); });
    EXPECT_EQ(cancels, 1);
    EXPECT_THAT(results, testing::ElementsAre(testing::Field(&host::SignOnResult::currentProfileId, "profile-jaan")));
}

} // namespace
} // namespace vosa::desktop
