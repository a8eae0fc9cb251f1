#include "app/app_driver.h"

namespace vosa::test {

TEST(MainScreen, Look) {
    AppDriver driver;
    driver.startSignedIn();
    driver.snapshot("1main");
    driver.openCard("user");
    driver.snapshot("2user");
    driver.openTab("internet");
    driver.snapshot("3tab");
    EXPECT_EQ(driver.whereabouts(), "user/internet");
    driver.goBack();
    driver.goBack();
    EXPECT_EQ(driver.whereabouts(), "");
    for (auto card : {"home", "doings", "settings"}) {
        driver.openCard(card);
        driver.snapshot(std::string("4") + card);
        driver.goBack();
    }
    driver.snapshot("5main");
}

} // namespace vosa::test
