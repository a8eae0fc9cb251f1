/*
 * Tests the shopping tab from typing an item to ticking, deleting and merging it with what others
 * change. The fixture cuts the gateway's list down before the tab opens and finds rows by their
 * text. Several tests hold a route to keep a request unanswered, act on the list meanwhile, and
 * then check that neither a poll nor the closing of the tab loses what was done.
 */
#include "app/activities/activities_driver.h"
#include "app/views/activities/shopping.h"

namespace vosa::test {
namespace {

using app::activities::ShoppingRow;
using testing::Contains, testing::ElementsAre;

constexpr const char* kList = "GET /api/dashboard/shoppingLists";
constexpr const char* kAdd = "POST /api/dashboard/shoppingLists";
constexpr const char* kUpdate = "PUT /api/dashboard/shoppingLists";

class ActivitiesShopping : public testing::Test {
protected:
    // From the top.
    std::vector<std::string> rows() const {
        std::vector<std::string> contents;
        // The scene holds the rows from the bottom up, so each is put in front of those before it.
        for (const ShoppingRow* row : driver.all<ShoppingRow>())
            contents.insert(contents.begin(), *row->item->content);
        return contents;
    }

    ShoppingRow& row(std::string_view text) const { return driver.rowOf<ShoppingRow>(text); }
    widgets::Tick& tick(std::string_view text) const {
        return dynamic_cast<widgets::Tick&>(driver.partOf(row(text), "togglebutton"));
    }

    // With 0 the list is emptied. A count beyond the list's size would fill it up with nulls.
    void keepFirst(std::size_t count) {
        driver.editGateway([count](Json& state) { state["shopping"].get_ref<Json::array_t&>().resize(count); });
    }

    ActivitiesDriver driver;
};

TEST_F(ActivitiesShopping, AddsWhatIsTypedAndLosesNoText) {
    keepFirst(0);
    driver.open("shopping");
    driver.snapshot("shopping_empty");
    // Spaces alone make no item, so nothing is sent.
    driver.enter("   ");
    EXPECT_EQ(driver.count(kAdd), 0);

    driver.startTyping();
    driver.type("Twenty letters fit in here");
    driver.snapshot("shopping_typing");
    driver.type("\n");
    driver.pass(ActivitiesDriver::kBarMove);
    // The text is cut at 20 characters, which leaves just the i of "in".
    EXPECT_EQ(driver.lastBody(kAdd), Json({{"content", "Twenty letters fit i"}}));

    // Enter comes while the bar is still rising.
    driver.tap(driver.get("addBtn"));
    driver.type("Tea\n");
    // Leaves time for the bar to finish rising and then to go down again.
    driver.pass(2 * ActivitiesDriver::kBarMove);
    EXPECT_TRUE(driver.barRests());
    driver.poll();
    EXPECT_THAT(rows(), ElementsAre("Tea", "Twenty letters fit i"));

    driver.startTyping();
    driver.type("Salt");
    // Going back sends the typed text and closes only the tab, so the card is still open
    // afterwards.
    driver.goBack();
    EXPECT_EQ(driver.lastBody(kAdd), Json({{"content", "Salt"}}));
    EXPECT_FALSE(driver.host.keyboard.shown);
    EXPECT_EQ(driver.whereabouts(), "doings");
}

TEST_F(ActivitiesShopping, OnlyWhoTickedAnItemUnticksIt) {
    driver.open("shopping");
    driver.snapshot("shopping_full");
    // Someone else ticked this item, so the tap must not even reach the gateway.
    driver.tap(tick("Apples"));
    EXPECT_EQ(driver.count(kUpdate), 0);

    driver.poll();
    driver.tap(tick("Eggs"));
    EXPECT_EQ(driver.lastBody(kUpdate)["modifiedBy"], "user-mari");
    EXPECT_THAT(driver.host.analytics.events, Contains("Clicks|main.activities.shopping|Toggle shopping list item|1"));

    driver.poll();
    driver.tap(tick("Eggs"));
    EXPECT_EQ(driver.lastBody(kUpdate)["status"], "UNDONE");
    // Unticking leaves out who did it, as the item then belongs to nobody's tick.
    EXPECT_FALSE(driver.lastBody(kUpdate).contains("modifiedBy"));
    EXPECT_EQ(driver.count(kAdd), 0);
}

TEST_F(ActivitiesShopping, DeletesASlidRowAndAllThatIsBought) {
    keepFirst(5);
    driver.open("shopping");
    // At 64 the row springs back and at 66 it stays open with its button, so the limit lies
    // between the two.
    driver.slide(row("Eggs"), 64);
    EXPECT_FALSE(driver.sees(driver.partOf(row("Eggs"), "delete item")));
    driver.slide(row("Eggs"), 66);
    driver.snapshot("shopping_slid");
    driver.tap(driver.partOf(row("Eggs"), "delete item"));
    EXPECT_EQ(driver.count("DELETE /api/dashboard/shoppingLists/item-2"), 1);

    driver.tapText(texts().shopping.deleteall);
    // Nothing bought is left, so the row that offers to delete it goes too.
    EXPECT_FALSE(driver.sees(texts().shopping.deleteall));
    driver.poll();
    // Of the five items, Eggs went by its own button and one more with the bought ones.
    EXPECT_THAT(rows(), ElementsAre("Black bread", "Strawberry ice cream", "Coffee beans"));
    EXPECT_EQ(driver.onGateway("shopping").size(), 3u);
}

TEST_F(ActivitiesShopping, MergesOthersChangesButKeepsANewerTick) {
    keepFirst(3);
    driver.open("shopping");
    // The tick stays unanswered, so the gateway still lists the bread as not bought when the poll
    // comes. The phone's newer tick must win over that.
    driver.holdRoute(kUpdate);
    driver.tap(tick("Black bread"));
    driver.editGateway([this](Json& state) {
        Json& list = state["shopping"];
        // Eggs is ticked by another user. As the phone has no newer change of its own there, the
        // poll's state is taken over.
        list[1].update(
            {{"status", "DONE"}, {"modifiedBy", "user-jaan"}, {"modifiedAt", toEpochMs(driver.host.sys.now)}});
        // Replaces the third item, so one row has to go and another to come in the same poll. The
        // stranger's item after it must not show.
        list[2] = {{"id", "new"}, {"content", "Milk"}, {"createdBy", "user-liis"}};
        list.push_back({{"id", "odd"}, {"content", "Caviar"}, {"createdBy", "stranger"}});
    });
    driver.poll();
    EXPECT_THAT(rows(), ElementsAre("Milk", "Black bread", "Eggs"));
    EXPECT_TRUE(tick("Eggs").status());
    EXPECT_TRUE(tick("Black bread").status());
}

// The texts of the rows below the view are made ahead of their loading, and a poll that changes an item before then
// has the row show the change.
TEST_F(ActivitiesShopping, ARowMadeAheadShowsWhatAPollHasChangedSince) {
    driver.editGateway([](Json& state) {
        Json& list = state["shopping"];
        // A copy, not a reference, because push_back may move the list's elements.
        const Json model = list.at(0);
        for (int added = 0; added < 30; ++added) {
            Json item = model;
            item["id"] = fmt::format("more-{}", added);
            item["content"] = fmt::format("Item {}", added);
            list.push_back(std::move(item));
        }
    });
    driver.open("shopping");
    driver.pass(1s);

    const auto rows = driver.all<ShoppingRow>();
    // Looks for a row that exists but has not been loaded, within one and a half screen heights,
    // since only such a row has its text made early.
    const auto ahead = std::ranges::find_if(rows, [](const ShoppingRow* row) {
        return !row->loaded && row->absolutey() > 0 && row->distance < scene::screenHeight() * 1.5;
    });
    ASSERT_NE(ahead, rows.end());
    const ShoppingRow& row = **ahead;
    const std::string before = *row.item->content;
    const std::string id = row.item->id->text();
    driver.editGateway([&](Json& state) {
        for (Json& item : state["shopping"]) {
            if (item["id"] == id)
                item["content"] = "Changed " + before;
        }
    });
    driver.poll();
    // Depends on how the rows are nested: the cast throws if the row's grandparent is not the
    // scrolling list.
    auto& list = dynamic_cast<widgets::Scrollable&>(*row.parent()->parent());
    // Shifts the list by the row's own position, which brings the row to the top and makes it
    // load.
    list.movetoy(list.instance->y() - row.absolutey(), widgets::Arrival::instant);
    driver.pass(100ms);
    ASSERT_TRUE(row.loaded);
    // The same row object must show the new text, and not one built anew.
    EXPECT_EQ(&driver.rowOf<ShoppingRow>("Changed " + before), &row);
}

TEST_F(ActivitiesShopping, WhatIsDoneToANewItemFollowsItEvenAfterTheTabHasClosed) {
    keepFirst(0);
    driver.open("shopping");
    // Neither item is confirmed by the gateway when one is ticked and the other deleted, so both
    // changes have to wait for the answers.
    driver.holdRoute(kAdd);
    driver.holdRoute(kList);
    driver.enter("Tea");
    driver.enter("Mistake");
    driver.tap(tick("Tea"));
    driver.slide(row("Mistake"), 130);
    driver.tap(driver.partOf(row("Mistake"), "delete item"));
    driver.poll();
    driver.goBack();
    // The rows must be gone before the answers come, or the test would not show that the changes
    // outlive them.
    ASSERT_TRUE(driver.all<ShoppingRow>().empty());

    driver.releaseRoute(kAdd);
    driver.releaseRoute(kList);
    const Json list = driver.onGateway("shopping");
    // Mistake was deleted after all, and the tick reached Tea.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["content"], "Tea");
    EXPECT_EQ(list[0]["status"], "DONE");

    driver.forgetRequests();
    driver.poll();
    // A closed tab must not go on polling.
    EXPECT_EQ(driver.count(kList), 0);
}

TEST_F(ActivitiesShopping, TakesNoTouchUntilTheHintHasGone) {
    driver.startSignedIn({.language = "rus"});
    driver.openCard("doings");
    // Set after the card has opened, so that the hint first comes up with the tab.
    data::manager().stores.settings->showHints = true;
    driver.openTab("shopping");
    driver.snapshot("shopping_hint");
    EXPECT_FALSE(driver.get("shopping rows").active);
    // This tap sends the hint away, and the rows take touches again once it has gone.
    driver.tap(Point{100, 500});
    driver.pass(1s);
    driver.snapshot("shopping_rus");
    EXPECT_TRUE(driver.get("shopping rows").active);
}

} // namespace
} // namespace vosa::test
