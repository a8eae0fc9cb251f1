/*
 * Tests how a freshly fetched list of messages is merged with the one on screen, first as a plain
 * function over short id strings and then through the messages tab. The tab's tests cover posting,
 * polling, read receipts and the loading of older pages. The gateway keeps its notices newest
 * first while the rows run from oldest to newest, so index 0 on the gateway matches the last row.
 */
#include "app/activities/activities_driver.h"
#include "app/views/activities/message_alignment.h"
#include "app/views/activities/message_list_view.h"

namespace vosa::test {
namespace {

using app::activities::MessageRow, app::activities::MessageRows;
using testing::ElementsAre;

constexpr const char* kList = "GET /api/dashboard/notices";
constexpr const char* kPost = "POST /api/dashboard/notices";
constexpr const char* kReceipt = "POST /api/dashboard/notices/messageLog";
constexpr const char* kNewest = "Leaving the market now. Anything else?";

// A letter is a message with that id, and a digit one that was made on the phone. All read "ok".
data::List<data::MessageItem> messagesOf(std::string_view ids) {
    data::List<data::MessageItem> messages;
    for (const char id : ids) {
        const auto& message = messages.emplace_back(std::make_shared<data::MessageItem>());
        // The digit becomes a number, so '1' gives the id 1, while a letter becomes a text id of
        // one character.
        message->id = std::isdigit(id) ? data::Id(id - '0') : data::Id(std::string(1, id));
        message->content = "ok";
    }
    return messages;
}

TEST(ActivitiesAlignment, KeepsEachMessageOnceAndInOrder) {
    // Shown is what the phone has, and fresh is what the gateway lists. In "abc" with "bcd", a
    // stays although it is no longer listed, and d gets a new row and counts as arrived. In "abc"
    // with "acd", b is missing between two listed messages, so it counts as removed. In "ab1" with
    // "abc", c takes over the row of post 1 and nothing arrives.
    const struct {
        const char *what, *shown, *fresh, *result; // a capital is a new row
        int arrived, removed;
    } cases[] = {
        {"first list", "", "ab", "AB", 0, 0},
        {"news push the oldest out", "abc", "bcd", "abcD", 1, 0},
        {"a post comes back", "ab1", "abc", "abc", 0, 0},
        {"two equal posts, one back", "a12", "ab", "ab2", 0, 0},
        {"a failed post makes the list reach further back", "bc1", "abc", "Abc1", 0, 0},
        {"a late reply", "abc", "ab", "abc", 0, 0},
        {"one deleted, one new", "abc", "acd", "acD", 1, 1},
        {"more news than a list holds", "ab", "de", "abDE", 2, 0},
        {"the gap is filled", "abde", "bcde", "abCde", 1, 0},
        {"nothing listed", "a1", "", "a1", 0, 0},
    };
    for (const auto& each : cases) {
        const auto alignment = app::activities::alignMessages(messagesOf(each.shown), messagesOf(each.fresh));
        std::string result;
        // A line without a row is a message that still needs one, and is written as a capital.
        for (const auto& line : alignment.lines)
            result += line.row ? line.message->id->text() : utf8::uppercase(line.message->id->text());
        EXPECT_EQ(std::tuple(result, alignment.arrived, alignment.removed),
                  std::tuple(each.result, each.arrived, each.removed))
            << each.what;
    }
}

class ActivitiesMessages : public testing::Test {
protected:
    const MessageRows::Rows& rows() const { return driver.the<MessageRows>().rows(); }

    // Inserted at the front, where the gateway keeps its newest, and dated by the driver's clock.
    void arrive(const std::string& id, const std::string& text, const std::string& author) {
        driver.editGateway([&](Json& state) {
            const Json message{
                {"id", id}, {"content", text}, {"createdBy", author}, {"createdAt", toEpochMs(driver.host.sys.now)}};
            state["notices"].insert(state["notices"].begin(), message);
        });
    }

    // The body of a receipt is the bare message id, so the ids can be compared with it directly.
    int receiptsFor(std::string_view id) {
        return static_cast<int>(std::ranges::count(driver.requests(kReceipt), id, &gateway::LoggedRequest::body));
    }

    // Rewinds first, because older messages are asked for by pulling on when the list is already
    // at its top.
    void pullDownAtTop() {
        driver.the<MessageRows>().rewind();
        driver.drag({240, 200}, {240, 500}, 160ms);
        driver.pass(600ms);
    }

    ActivitiesDriver driver;
};

TEST_F(ActivitiesMessages, ShowsAPostAtOnceAndOnlyOnce) {
    driver.editGateway([](Json& state) { state["notices"] = Json::array(); });
    driver.open("messages");
    driver.snapshot("messages_empty");
    driver.enter("");
    // The post gets no answer yet, so the text seen next can only come from the phone itself.
    driver.holdRoute(kPost);
    driver.enter("ok");
    EXPECT_TRUE(driver.sees("ok"));
    EXPECT_EQ(driver.count(kReceipt), 0);
    driver.releaseRoute(kPost);

    driver.startTyping();
    driver.type("ok");
    // A tap on the bar beside the button must not send: the count stays at one until the button
    // itself is tapped.
    driver.tap(Point{200, driver.centreOf(driver.get("addBtn")).y});
    EXPECT_EQ(driver.count(kPost), 1);
    driver.tap(driver.get("addBtn"));
    driver.pass(ActivitiesDriver::kBarMove);
    driver.poll();
    // Two posts with the same text remain two messages, and neither is doubled when the poll
    // brings them back.
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(driver.onGateway("notices").size(), 2u);
    EXPECT_TRUE(driver.barRests());
}

TEST_F(ActivitiesMessages, FollowsNewsAndReadersAndIgnoresStrangers) {
    driver.open("messages");
    driver.snapshot("messages_full");
    EXPECT_EQ(driver.partsOf(driver.rowOf<MessageRow>(kNewest), "image(read)").size(), 1u);

    // Has to come before the arrivals, which push this notice away from index 0.
    driver.editGateway([](Json& state) { state["notices"][0]["readBy"].push_back("phone-liis"); });
    arrive("odd", "Buy now", "stranger");
    arrive("news", "Home <b>soon</b>", "user-liis");
    driver.forgetRequests();
    driver.poll();
    driver.pass(1s);
    EXPECT_TRUE(driver.sees("Home soon"));
    // The list opened with 15 rows. The family's message adds one and the stranger's none.
    EXPECT_EQ(rows().size(), 16u);
    EXPECT_EQ(driver.partsOf(driver.rowOf<MessageRow>(kNewest), "image(read)").size(), 2u);
    EXPECT_EQ(driver.count(kList), 2);

    driver.startTyping();
    driver.type("Bring milk, and do not forget the cat food this time either");
    driver.snapshot("messages_typing");
    // The poll's answer is held until the tab has closed, so it comes back to a view that is gone.
    driver.holdRoute(kList);
    driver.poll();
    driver.goBack();
    driver.releaseRoute(kList);
    // Text left in the bar is dropped here on going back, while the shopping tab sends it.
    EXPECT_EQ(driver.count(kPost), 0);
    EXPECT_FALSE(driver.host.keyboard.shown);
}

TEST_F(ActivitiesMessages, SendsAReceiptUntilTheGatewayTakesIt) {
    driver.refuse(kReceipt, 500);
    driver.open("messages");
    MessageRow& newest = *rows().back();
    EXPECT_GT(receiptsFor("notice-38"), 0);
    // A refused receipt doesn't count as given, so the message must not be marked as seen.
    EXPECT_FALSE(newest.selfseen);

    // Takes the newest message out of view for a frame and back again, which gives it another
    // chance to send its receipt.
    const auto scrollAwayAndBack = [this] {
        driver.the<MessageRows>().rewind();
        driver.frame();
        driver.the<MessageRows>().scrollToEnd(widgets::Arrival::instant);
        driver.pass(200ms);
    };
    driver.releaseRoute(kReceipt);
    scrollAwayAndBack();
    EXPECT_THAT(driver.onGateway("notices")[0]["readBy"], ElementsAre("phone-jaan", "phone-mari"));
    driver.forgetRequests();
    scrollAwayAndBack();
    // Once the gateway has taken the receipt, seeing the message again sends no other.
    EXPECT_EQ(receiptsFor("notice-38"), 0);
}

TEST_F(ActivitiesMessages, LoadsOlderPagesUntilOneIsShort) {
    driver.open("messages");
    const auto oldest = rows().front();
    arrive("news", "This shifts the page by one", "user-liis");
    pullDownAtTop();
    // The arrival moves the gateway's list by one, so the second page of 15 repeats a message
    // already shown, and 15 rows grow by only 14.
    EXPECT_EQ(rows().size(), 29u);
    EXPECT_TRUE(driver.sees(*oldest));
    pullDownAtTop();
    EXPECT_EQ(rows().size(), 29u);

    driver.poll();
    pullDownAtTop();
    // These are the 38 notices and the new arrival. The page that brought notice-1 was short,
    // which marks the end.
    EXPECT_EQ(rows().size(), 39u);
    EXPECT_EQ(rows().front()->message()->id, "notice-1");

    driver.poll();
    driver.poll();
    // Forgets what the polls fetched, so that only a request for an older page could be counted.
    driver.forgetRequests();
    pullDownAtTop();
    EXPECT_EQ(driver.count(kList), 0);
}

} // namespace
} // namespace vosa::test
