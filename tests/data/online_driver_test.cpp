#include "data/data_test.h"

namespace vosa::data {
namespace {

using OnlineDriving = FamilyTest;

TEST_F(OnlineDriving, TimePassesWhileARouteIsHeldAndRepliesTakeNone) {
    driver.holdRoute("GET /api/dashboard/shoppingLists");
    manager().doings.allShoppingList(noting("held"));
    manager().doings.allEventsList(noting("free"));
    driver.pass(5s);
    EXPECT_THAT(told(), ElementsAre("free"));

    const Timestamp before = host::timestamp();
    driver.releaseRoute("GET /api/dashboard/shoppingLists");
    EXPECT_THAT(told(), ElementsAre("held"));
    EXPECT_EQ(host::timestamp(), before);
}

TEST_F(OnlineDriving, OfflineShowsTheNoticeAndAnExpiredTokenTheSignOnPage) {
    driver.goOffline();
    manager().session.me({}, failed);
    EXPECT_THAT(told(), ElementsAre("transport", "notice"));
    driver.goOnline();
    driver.expireSignOn();
    manager().session.me();
    EXPECT_THAT(told(), Contains("sign-on"));
}

} // namespace
} // namespace vosa::data
