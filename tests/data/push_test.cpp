#include "data/data_test.h"

namespace vosa::data {
namespace {

std::string rightsPush(const std::string& who) {
    return fmt::format(
        R"({{"alert":"{0}\nasks","push_hash":"{0}","details":{{"view":{{"type":"permission"}},"language":"ru",
        "buttons":[{{"control":{{"token":"{0}"}}}},{{"other":{{}}}},{{"write":{{"token":"{0}"}}}}]}}}})",
        who);
}

std::string viewPush(const std::string& type) {
    return fmt::format(
        R"({{"alert":"News","push_hash":"{0}","details":{{"view":{{"type":"{0}","objectId":"phone-liis"}}}}}})", type);
}

class Pushes : public DataTest {
protected:
    explicit Pushes(const test::HostOptions& options = {}) : DataTest(options) {
        startAs("mari");
        dialog_ = manager().push.rightsRequested.connect([this](const RightsRequest& request) {
            trace.push_back(fmt::format("{} {} {} {}", request.title, request.language, request.offers.size(),
                                        *request.offers.at(0)->token));
        });
    }

    void openAppBy(const std::string& payload) {
        driver.pause();
        service.openedBy = payload;
        driver.resume();
    }

    test::FakePush& service = driver.host.push;

private:
    Connection dialog_;
};

TEST_F(Pushes, RightsRequestsAreShownOneAtATimeEachWithItsOwnTokens) {
    driver.pass(3s);
    for (const std::string& payload :
         {std::string("{"), rightsPush("Jaan"), rightsPush("Jaan"), viewPush("shopping"), rightsPush("Karl")})
        service.arrive(payload);
    driver.pass(480ms);
    EXPECT_THAT(told(), IsEmpty());
    driver.pass(1s);
    EXPECT_THAT(told(), ElementsAre("Jaan<br>asks ru 2 Jaan"));

    manager().push.rightsDialogClosed();
    driver.pass(600ms);
    EXPECT_THAT(told(), ElementsAre("Karl<br>asks ru 2 Karl"));
    manager().push.rightsDialogClosed();
    EXPECT_FALSE(manager().push.hasAlerts());
    EXPECT_THAT(screen.opened, IsEmpty());
}

TEST_F(Pushes, OneThatComesTooEarlyWaitsForTheNextResume) {
    service.arrive(rightsPush("Jaan"));
    driver.pass(5s);
    EXPECT_FALSE(manager().push.hasAlerts());
    driver.pause();
    driver.resume();
    driver.pass(600ms);
    EXPECT_EQ(told().size(), 1u);
}

TEST_F(Pushes, TheOneThatOpenedTheAppLeadsToItsScreenOrAddress) {
    driver.pass(1min);
    for (const char* type : {"shopping", "notice", "messages", "remainder", "geofence"})
        openAppBy(viewPush(type));
    EXPECT_THAT(screen.opened, ElementsAre("doings/shopping", "doings/messages", "doings/messages", "doings/reminder",
                                           "geofence/phone-liis"));

    openAppBy(R"({"alert":"Offer","push_hash":"h","uri":"https:\\/\\/shop.example\\/a"})");
    driver.pass(990ms);
    EXPECT_THAT(driver.host.intents.opened, IsEmpty());
    driver.pass(20ms);
    EXPECT_THAT(driver.host.intents.opened, ElementsAre("https://shop.example/a"));
}

TEST_F(Pushes, ANavigationBehindADialogIsGoodOnlyEarlyInTheRun) {
    for (const Milliseconds wait : {1s, 20s}) {
        service.pending = {rightsPush("Jaan"), viewPush("shopping")};
        openAppBy(viewPush("shopping"));
        driver.pass(wait);
        manager().push.rightsDialogClosed();
        EXPECT_THAT(screen.opened, ElementsAre("doings/shopping"));
        EXPECT_FALSE(manager().push.hasAlerts());
    }
}

struct PushesOnIos : Pushes {
    PushesOnIos() : Pushes({.os = host::OsName::ios}) {}
};

TEST_F(PushesOnIos, AreReadAtOnceAndFromTheirOwnFields) {
    service.opened = true;
    service.arrive(R"({"aps":{"alert":"News"},"details":{"view":{"type":"notice"}}})");
    driver.frame();
    EXPECT_THAT(screen.opened, ElementsAre("doings/messages"));

    manager().devices.sendDetails();
    EXPECT_EQ(driver.lastBody("POST /api/devices/phone-mari/details")["deviceOSType"], "ios");
}

} // namespace
} // namespace vosa::data
