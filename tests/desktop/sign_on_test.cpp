#include "base/checked_build.h"
#include "desktop/desktop_test.h"
#include "desktop/views/sign_on_form.h"
#include "support/processor_time.h"
#include "support/repeated.h"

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

// The app thread's time to answer a key.
constexpr auto kAnswersWithin = kCheckedSlowdown * 100ms;

// A note is laid out when it comes, whatever its words, and a key is then answered at once, with the note painted from
// its picture. What a note draws stays inside its card.
TEST_F(SignOn, AKeyIsAnsweredAtOnceUnderANoteOfAHundredThousandLetters) {
    const auto banner = [&](const host::Bitmap& form) {
        const auto bytes = form.bytes();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(form.width()) * 4 * 300);
    };
    std::optional<std::vector<std::uint8_t>> plainBanner;
    const std::vector<std::pair<const char*, std::string>> notes{
        {"sign_on_short_note", "Note: the service pauses tonight \U0001F44D\U0001F3FD \U0001F1EA\U0001F1EA"},
        {"sign_on_long_note", "Note: " + std::string(100'000, 'w')},
        {"sign_on_joined_note", "a" + test::repeated("\u200Da", 100'000)},
        {"sign_on_marked_note", "a" + test::repeated("\u0301", 100'000)},
        {"sign_on_cjk_note", test::repeated("\u4E2D\u6587", 50'000)},
    };
    for (const auto& [name, note] : notes) {
        const nlohmann::json page{{"note", {{"en", note}}}};
        gateway().traffic().inject("GET /sso2/UI/Login", {.answer = gateway::Reply{.body = page.dump()}, .times = 1});
        open({.locale = "en"});
        host.runEventsUntil([&] { return form->note() == note; });
        const auto before = processorTime();
        const auto seen = look(*form, name);
        EXPECT_LT(processorTime() - before, 3s) << name;
        if (!plainBanner)
            plainBanner = banner(seen);
        EXPECT_EQ(banner(seen), *plainBanner) << name;

        for (const char* letter : {"m", "a", "r", "i"}) {
            const auto typed = processorTime();
            views.type(letter);
            (void)form->snapshot();
            EXPECT_LT(processorTime() - typed, kAnswersWithin) << name;
        }
        views.key(Key::escape);
        host.events.run();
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
