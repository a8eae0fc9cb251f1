/*
 * Types and clicks in the sign-on form as a user would, against a test gateway, and checks what
 * the form shows, sends and reports. open() makes a form and starts a sign-on, submit() fills it
 * in, and the tests then run the host's events until a note, complaint or result is there. Answers
 * gather in results and cancels through the form's callbacks. Replies that a test injects or holds
 * must be set before the step that asks for them.
 */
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
    // Replaces any earlier form, so a test may call this repeatedly, but results and cancels carry
    // over. The callbacks are set before authenticate() so that no answer can come before them.
    void open(const host::SignOnRequest& request, std::size_t largestNote = data::Gateway::kLargestReply) {
        form.emplace(views, SignOnServer{gateway().origin(), gateway().caFile(), "installation", largestNote});
        form->onReceiveToken = [this](const host::SignOnResult& result) { results.push_back(result); };
        form->onAuthCancel = [this] { ++cancels; };
        form->authenticate(request);
    }

    // Counts on the account field having the focus, as it does in a newly opened form.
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

    // The refused password must be gone and its field still focused for this to spell "demo": Left
    // stands before the last "o", Backspace takes out "õ", which is two bytes but one letter, and
    // "em" goes in after the "d".
    views.type("dõo");
    views.key(Key::left);
    views.key(Key::backspace);
    views.type("em");
    click({240, 600});
    host.runEventsUntil([&] { return !results.empty(); });
    // One element also means that the refused attempt gave no result.
    EXPECT_THAT(results, testing::ElementsAre(testing::FieldsAre(testing::Ne(""), "", "profile-mari")));
    EXPECT_FALSE(form->isOpen());
    EXPECT_EQ(cancels, 0);
    EXPECT_THAT(host.log.lines(), testing::ElementsAre("M:authenticate ru"));

    // The refused attempt sent a login too, so the last request is the one to read.
    const auto sent = nlohmann::json::parse(gateway().traffic().requests(kLogin).back().body);
    EXPECT_TRUE(sent["strongAuth"] && sent["reAuth"] && sent["installationId"] == "installation");
    form->logout("ru");
    ASSERT_TRUE(gateway().traffic().awaitRequests("GET /sso2/UI/Logout"));
}

TEST_F(SignOn, ThePasswordIsMasked) {
    const auto lookWith = [&](const char* password) {
        open({.locale = "et"});
        // Pictures taken before the note is in could differ for that reason alone.
        host.runEventsUntil([&] { return !form->note().empty(); });
        views.key(Key::enter);
        views.type(password);
        return look(*form, "sign_on").getPixelData();
    };
    // Both passwords have four letters, but the second has six bytes and wider letters, so a mask
    // drawn by bytes or by letter widths would differ. The five-letter check below fails if the
    // password leaves no mark at all.
    EXPECT_TRUE(lookWith("aaaa") == lookWith("WõWЯ"));
    EXPECT_FALSE(lookWith("aaaa") == lookWith("aaaaa"));
}

// The app thread's time to answer a key.
constexpr auto kAnswersWithin = kCheckedSlowdown * 100ms;

// Types a few letters, each answered within the app thread's time for a key, and leaves the form.
void typeAndLeave(SignOn& test, const char* name) {
    for (const char* letter : {"m", "a", "r", "i"}) {
        const auto typed = processorTime();
        // The snapshot is part of the measured time, so that painting the letter counts as well as
        // taking the key.
        test.views.type(letter);
        (void)test.form->snapshot();
        EXPECT_LT(processorTime() - typed, kAnswersWithin) << name;
    }
    test.views.key(Key::escape);
    test.host.events.run();
}

// A note is laid out when it comes, whatever its words, and a key is then answered at once, with the note painted from
// its picture. What a note draws stays inside its card.
TEST_F(SignOn, AKeyIsAnsweredAtOnceUnderANoteOfAHundredThousandLetters) {
    // The top 300 rows at four bytes a pixel, which needs a picture at least that high. The first,
    // short note sets the pattern, and a later note that drew above its card would change these
    // bytes.
    const auto banner = [&](const host::Bitmap& form) {
        const auto bytes = form.bytes();
        return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(form.width()) * 4 * 300);
    };
    std::optional<std::vector<std::uint8_t>> plainBanner;
    // The joined note is the largest, 1 + 100,000 * 4 = 400,001 bytes. Each must fit the default
    // limit of open(), or the wait for it below is in vain.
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

        typeAndLeave(*this, name);
    }
}

// The note is laid out a band at a time, as the web view lays out a page, so that however long it is its first look
// and each key take no more than the web view's. One longer than the gateway's replies may be is not shown.
TEST_F(SignOn, ANoteOfAMegabyteIsShownAtOnce) {
    // Both notes lie between the default limit and the 2 << 20 = 2,097,152 bytes given to open():
    // the Thai one has 34 letters of three bytes, 11,000 times, which is 1,122,000 bytes, and the
    // joined one 4 + 99,999 * 7 = 699,997.
    const std::string thai = test::repeated("\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e40\u0e1b\u0e47\u0e19"
                                            "\u0e20\u0e32\u0e29\u0e32\u0e17\u0e35\u0e48\u0e44\u0e21\u0e48\u0e21"
                                            "\u0e35\u0e01\u0e32\u0e23\u0e40\u0e27\u0e49\u0e19\u0e27\u0e23\u0e23"
                                            "\u0e04",
                                            11'000);
    const std::string joined = "\U0001F468" + test::repeated("\u200D\U0001F468", 99'999);
    for (const auto& [name, note] :
         {std::pair{"sign_on_thai_note", thai}, std::pair{"sign_on_joined_emoji_note", joined}}) {
        ASSERT_GT(note.size(), data::Gateway::kLargestReply) << name;
        const nlohmann::json page{{"note", {{"en", note}}}};
        // One reply is for the form, the other for the server with the default limit at the end of
        // the loop.
        gateway().traffic().inject("GET /sso2/UI/Login", {.answer = gateway::Reply{.body = page.dump()}, .times = 2});
        open({.locale = "en"}, 2 << 20);
        host.runEventsUntil([&] { return form->note() == note; });
        const auto before = processorTime();
        look(*form, name);
        EXPECT_LT(processorTime() - before, kCheckedSlowdown * 500ms) << name;
        typeAndLeave(*this, name);

        EXPECT_EQ(SignOnServer({gateway().origin(), gateway().caFile()}).note("en", {}), "") << name;
    }
}

TEST_F(SignOn, NothingIsSentToAServerWithTheWrongCertificate) {
    // Must come before open(), which reads the gateway's origin and certificate file.
    standIn = gateway::Gateway::start({.wrongHostName = true}).value();
    open({.locale = "en"});
    submit("mari", "demo");
    EXPECT_EQ(complaint(), "The server does not answer. Try again later.");
    EXPECT_TRUE(gateway().traffic().requests().empty());
}

// Two calls are waiting, and each ends once: Escape cancels one while its login is held, and
// jaan's sign-on answers the other. The login released after Escape must not add a result for
// mari. The cancel is still uncounted right after the key, as it comes with the host's events.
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
