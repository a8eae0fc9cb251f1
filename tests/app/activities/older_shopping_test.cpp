/*
 * Runs the older shopping list directly on the root, without opening it through the cards. One
 * test goes through typing, an empty answer from the gateway and deleting what is bought, and each
 * step builds on the row count left by the one before.
 */
#include "app/app_driver.h"
#include "app/main_screen/magazine.h"
#include "app/views/activities/shopping_list_view_old.h"
#include "widgets/fields/input.h"

namespace vosa::test {
namespace {

using app::activities::ShoppingRow;

constexpr const char* kFetch = "GET /api/dashboard/shoppingLists";

TEST(OlderShopping, TakesLongerTextsIgnoresAnEmptyListAndStopsPollingAtDeleteAll) {
    AppDriver driver;
    driver.startSignedIn();
    // The magazine is switched off so that it doesn't compete with the screen added over it.
    driver.the<app::Magazine>().deactivate();
    const auto screen = driver.root().add(app::makeScreen("shoppingListView(old)", app::Context(nullptr, nullptr)));
    screen->bypassStarted();
    driver.pass(100ms);
    const std::size_t rows = driver.all<ShoppingRow>().size();
    ASSERT_GT(rows, 0u);

    driver.tap(driver.the<widgets::Input>());
    driver.pass(600ms);
    driver.type("abcdefghijklmnopqrstuvwxyz");
    driver.snapshot("older-shopping-typing");
    driver.type("\n");
    driver.pass(600ms);
    // Of the 26 letters 25 are kept, so the z is cut off. The newer list stops at 20.
    EXPECT_EQ(driver.lastBody("POST /api/dashboard/shoppingLists")["content"], "abcdefghijklmnopqrstuvwxy");
    screen->bypassStarted();
    driver.frame();
    EXPECT_EQ(driver.all<ShoppingRow>().size(), rows + 1);
    driver.snapshot("older-shopping");

    driver.answer(kFetch, 200, "[]", 1);
    screen->bypassStarted();
    driver.frame();
    // An empty list in the answer must not clear the rows that are shown.
    EXPECT_EQ(driver.all<ShoppingRow>().size(), rows + 1);

    driver.tap(*driver.the<app::activities::DeleteAllRow>().icon);
    // There were rows + 1 before the tap, so at least one must have gone.
    EXPECT_LE(driver.all<ShoppingRow>().size(), rows);
    driver.forgetRequests();
    driver.pass(6s);
    driver.frame();
    EXPECT_EQ(driver.count(kFetch), 0);
}

} // namespace

} // namespace vosa::test
