/*
 * Plays through the rights pages as a user would, from asking for a permission to granting,
 * lowering and revoking it. The fixture finds holder rows on the screen, slides them open and
 * presses the buttons beneath. Each result can then be checked in up to four places: the rows
 * shown, the entry in the app's own data, the rights kept by the gateway and the analytics events.
 * Holding a route or its replies separates what the app does at once from what waits for the
 * gateway.
 */
#include "app/app_driver.h"
#include "app/views/rights/holder_row.h"
#include "widgets/controls/button.h"
#include "widgets/dialogs/alert.h"

namespace vosa::test {
namespace {

using data::Level;
using nlohmann::json;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// With {id} in place of a device, counting or holding this route covers the changes of whichever
// device a test touches.
constexpr const char* kChange = "PUT /api/devices/permissions/{id}";

class Rights : public testing::Test {
protected:
    void open(std::string_view card, std::string_view tab) {
        driver.openCard(card);
        driver.openTab(tab);
    }

    void tapAndWait(std::string_view text, Milliseconds time = 1s) {
        driver.tapText(text);
        driver.pass(time);
    }

    // Inserting at the front reverses the order in which the driver lists the rows, and
    // ElementsAre depends on the resulting order.
    std::vector<std::string> holders() {
        std::vector<std::string> names;
        for (const auto* row : driver.all<app::HolderRow>())
            names.insert(names.begin(), *row->entry->permissionSubjectName);
        return names;
    }

    double yOf(std::string_view holder) {
        for (const auto* row : driver.all<app::HolderRow>()) {
            if (row->entry->permissionSubjectName == holder)
                return driver.centreOf(*row).y;
        }
        throw std::runtime_error("There is no such holder");
    }

    // The slide to the left uncovers two buttons, which pressLevel taps at x = 330 and pressDelete
    // at x = 430. Rows are found by their height, so this works wherever the list has scrolled to.
    void slideOpen(std::string_view holder) {
        driver.fling({400, yOf(holder)}, {300, yOf(holder)});
        driver.pass(150ms);
    }

    void pressLevel(std::string_view holder) {
        slideOpen(holder);
        driver.tap(Point{330, yOf(holder)});
        driver.pass(400ms);
    }

    // Returns without letting time pass, with the confirmation still to be answered: the caller
    // taps either cancel or delete_.
    void pressDelete(std::string_view holder) {
        slideOpen(holder);
        driver.tap(Point{430, yOf(holder)});
    }

    // Reads the gateway's side of a right, in contrast to storedEntry, and gives an empty string
    // when the holder has none on that device.
    std::string grantedLevel(const std::string& device, const std::string& holder) {
        json state = driver.gateway().state();
        return gateway::recordOf(state["devices"], device)["rights"].value(holder, "");
    }

    // Looks the entry up by ids on every call, because a reload replaces the entries and one kept
    // from before would be out of date.
    static data::Ref<data::PermissionEntry> storedEntry(const char* device, const char* holder) {
        return data::findFirst(*data::manager().people.getMe()->ownpermissions, [&](const auto& entry) {
            return entry.deviceId == data::Id(device) && entry.permissionUserId == data::Id(holder);
        });
    }

    AppDriver driver;
    // Refers into driver, so it has to be declared after it: members are initialized in the order
    // of their declaration.
    std::vector<std::string>& events = driver.host.analytics.events;
};

TEST_F(Rights, OneAccountAsksAndAnotherGrantsFromThePush) {
    driver.gateway().edit([](json& state) { state["installations"]["helmis-phone"] = "user-helmi"; });
    driver.startSignedIn();
    open("Granny's", "rights");
    driver.snapshot("rights-home");
    driver.tap(driver.get("ask button"));
    driver.tap(driver.get("ask button"));
    EXPECT_EQ(driver.count("POST /api/products/line-granny-0002/requestPermission"), 1);
    EXPECT_EQ(std::ranges::count(events, "Clicks|main.home.rights|Ask for permission|0"), 1);

    // The push is copied out of the gateway before the first account's app stops, and is delivered
    // by hand once Helmi has signed in.
    const json push = driver.gateway().state().at("pushes").at("helmis-phone").at(0);
    driver.stop();
    // Clears the users and homes that the first account left on disk, so that the second start
    // cannot show them as Helmi's.
    std::filesystem::remove(driver.host.documents.path() / "users.json");
    std::filesystem::remove(driver.host.documents.path() / "homes.json");
    driver.startSignedIn({.account = "helmi"});
    driver.host.push.arrive(push.dump());
    ASSERT_TRUE(driver.passUntil([&] { return driver.sees("Luba hallata"); }, 10s));
    driver.pass(300ms);
    driver.snapshot("rights-request");
    driver.tapText("Luba hallata");
    EXPECT_EQ(grantedLevel("router-granny-0002", "user-mari"), "write");
}

TEST_F(Rights, AMemberIsAskedOncePerOpeningOfTheSection) {
    const auto asked = [&] { return driver.count("POST /api/devices/phone-peeter/requestPermission"); };
    driver.startSignedIn();
    open("Peeter", "rights");
    const auto& button = dynamic_cast<widgets::Button&>(driver.get("ask button"));
    const auto before = button.texture();
    driver.tap(button);
    EXPECT_NE(button.texture(), before);
    driver.snapshot("rights-member");

    // This tap closes the section, and the next one comes while it is still moving and must be
    // ignored. Were it obeyed, the section would open again and the ask button would be found
    // below.
    tapAndWait(texts().rights.map_internet, 150ms);
    tapAndWait(texts().rights.map_internet, 200ms); // during the move
    EXPECT_EQ(driver.find("ask button"), nullptr);

    tapAndWait(texts().rights.map_internet, 150ms);
    driver.tap(driver.get("ask button")); // still flipping in
    EXPECT_EQ(asked(), 1);
    driver.pass(200ms);
    // The earlier button went away with the closed section, so it is looked up afresh. Once the
    // flip is over the tap counts, and the reopened section may ask a second time.
    driver.tap(driver.get("ask button"));
    EXPECT_EQ(asked(), 2);
}

TEST_F(Rights, AMemberAndAHomeAreRemovedOnlyAfterAConfirmation) {
    // The name holds characters that markup or a format string could swallow, and the dialog has
    // to show them unchanged.
    driver.gateway().edit(
        [](json& state) { gateway::recordOf(state["devices"], "phone-jaan")["names"]["user-mari"] = "Jaan <b>100%"; });
    driver.startSignedIn();
    open("Jaan <b>100%", "rights");
    EXPECT_EQ(driver.find("ask button"), nullptr);
    driver.tapText("Remove Jaan from the family");
    EXPECT_TRUE(driver.sees("Remove Jaan <b>100% from the family"));
    driver.snapshot("rights-remove");
    tapAndWait(texts().cancel, 600ms);
    EXPECT_THAT(driver.all<widgets::Alert>(), testing::IsEmpty());
    EXPECT_EQ(driver.whereabouts(), "user/rights");
    EXPECT_EQ(driver.count("DELETE /api/devices/{id}"), 0);

    driver.tapText("Remove Jaan from the family");
    tapAndWait(texts().delete_);
    EXPECT_EQ(driver.whereabouts(), "");
    EXPECT_EQ(driver.count("DELETE /api/devices/phone-jaan"), 1);
    EXPECT_FALSE(data::manager().mainScreen().magazineExistsObject("phone-jaan"));
    EXPECT_THAT(events, Contains("Clicks|main.user.rights|Delete person|0"));

    open("Granny's", "rights");
    driver.tapText("Remove Home from the family");
    tapAndWait(texts().delete_);
    // The request names the box, whereas the home and its card are known by the id of the router.
    EXPECT_EQ(driver.count("DELETE /api/devices/box-granny"), 1);
    EXPECT_EQ(data::manager().homes.getHome("router-granny-0002"), nullptr);
    EXPECT_FALSE(data::manager().mainScreen().magazineExistsObject("router-granny-0002"));
}

TEST_F(Rights, AChangeOnMyPhoneLeavesTheHoldersOtherRightsAlone) {
    driver.startSignedIn();
    open("settings", "rights");
    EXPECT_THAT(holders(), ElementsAre("Helmi", "Jaan", "Karl", "Liis", "Peeter"));

    data::manager().permissions.getPermissionsTowardsMe(); // replaces the entries under the page
    driver.finishWork();
    // While the route is held the gateway has not answered, so the checks on storedEntry show that
    // the app changes its own entry at once, and just the one for this phone.
    driver.holdRoute(kChange);
    pressLevel("Jaan");
    EXPECT_EQ(storedEntry("phone-mari", "user-jaan")->permissionType, Level::control);
    EXPECT_EQ(storedEntry("phone-liis", "user-jaan")->permissionType, Level::write);
    EXPECT_EQ(events.back(), "Clicks|main.settings.rights|Change device permission control|0");
    driver.releaseRoute(kChange);
    EXPECT_EQ(grantedLevel("phone-mari", "user-jaan"), "control");

    pressDelete("Helmi");
    driver.snapshot("rights-revoke");
    tapAndWait(texts().cancel, 600ms);
    driver.snapshot("rights-holders");
    EXPECT_EQ(driver.count(kChange), 1);
    driver.tap(Point{430, yOf("Helmi")}); // the row is still open
    driver.tapText(texts().delete_);
    // The second tap on delete must not send another request: the count of two is one change for
    // Jaan and one for Helmi.
    tapAndWait(texts().delete_, 600ms); // the dialog is fading out
    EXPECT_EQ(driver.count(kChange), 2);
    // Deleting lowers the right to read instead of removing it, which is why Helmi keeps a row in
    // this group but has none in the next.
    EXPECT_EQ(grantedLevel("phone-mari", "user-helmi"), "read");
    EXPECT_EQ(storedEntry("phone-karl", "user-helmi")->permissionType, Level::control);
    EXPECT_THAT(holders(), Contains("Helmi"));

    tapAndWait(texts().rights.map_internet);
    EXPECT_THAT(holders(), ElementsAre("Jaan", "Liis"));
}

TEST_F(Rights, AHolderWhoIsLoweredToReadLeavesTheSecondGroup) {
    driver.gateway().edit([](json& state) {
        // Handing the contract to Jaan before sign-in makes the phone one that Mari does not own,
        // which changes the levels that a press can lead to.
        for (json& product : state["products"]) {
            if (product["productId"] == "mobile-mari")
                product["ownerId"] = "user-jaan";
        }
    });
    driver.startSignedIn();
    const auto entry = storedEntry("phone-mari", "user-helmi");
    data::ensure(entry->permission).id = entry->id;
    entry->permission->type = Level::control;
    open("settings", "rights");

    pressLevel("Karl");
    // The press is reported as an event, yet no change request goes out for it.
    EXPECT_EQ(driver.count(kChange), 0);
    EXPECT_EQ(events.back(), "Clicks|main.settings.rights|Change device permission read|0");

    tapAndWait(texts().rights.map_internet);
    const double firstPlace = yOf("Helmi");
    const double secondPlace = yOf("Jaan");
    // On a phone that is not her own the step from control goes straight to read, not to write.
    // Helmi's row then leaves this group and Jaan's moves up to her place.
    pressLevel("Helmi");
    EXPECT_EQ(grantedLevel("phone-mari", "user-helmi"), "read");
    EXPECT_THAT(holders(), ElementsAre("Jaan", "Liis"));
    EXPECT_NEAR(yOf("Jaan"), firstPlace, 0.01);

    pressDelete("Jaan");
    tapAndWait(texts().delete_, 600ms);
    EXPECT_THAT(holders(), ElementsAre("Liis"));
    EXPECT_NEAR(yOf("Liis"), secondPlace, 0.01);
}

TEST_F(Rights, ARowStaysWhereADragLeavesItAndScrollingOpensNothing) {
    driver.startSignedIn();
    open("settings", "rights");
    const Point name = driver.centreOf(driver.withText("Karl"));
    // A slow drag of 60 to the left leaves the row exactly that far out, while the short fling
    // back of 20 is enough to close it completely.
    driver.drag({400, name.y}, {340, name.y});
    driver.pass(200ms);
    EXPECT_NEAR(driver.centreOf(driver.withText("Karl")).x, name.x - 60, 1);
    driver.fling({200, name.y}, {220, name.y});
    driver.pass(200ms);
    EXPECT_NEAR(driver.centreOf(driver.withText("Karl")).x, name.x, 0.01);

    const Point group = driver.centreOf(driver.withText(texts().rights.map_internet));
    const double rest = yOf("Karl");
    // The drag begins on a group's title, so it must scroll the list by 100 without also counting
    // as a tap that opens the group.
    driver.drag(group, {group.x, group.y - 100});
    driver.pass(1s);
    EXPECT_NEAR(yOf("Karl"), rest - 100, 1);
    driver.tap(Point{240, 105}); // the first group's row lies under the header bar
    driver.pass(400ms);
    EXPECT_EQ(holders().size(), 5);
}

TEST_F(Rights, MyDevicesOpenIntoTheirHolders) {
    driver.startSignedIn();
    driver.openCard("settings");
    // Forgetting what the sign-in and the card requested leaves the tab's own loading as the
    // single request counted.
    driver.forgetRequests();
    driver.openTab("contracts");
    EXPECT_EQ(driver.count("GET /api/devices/permissions"), 1);
    EXPECT_EQ(driver.the<app::Accordion>().contentHeight(), 4 * 90); // three phones and the router, but no boxes

    tapAndWait("+37255500101");
    // The second tap closes the first phone again. If it stayed open, its holders would be listed
    // along with those of the third phone.
    tapAndWait("+37255500101");
    tapAndWait("+37255500103");
    EXPECT_THAT(holders(), ElementsAre("Helmi", "Jaan", "Liis"));
    pressLevel("Liis"); // it is her own phone
    EXPECT_EQ(driver.count(kChange), 0);
    driver.snapshot("rights-devices");

    pressLevel("Helmi");
    EXPECT_EQ(grantedLevel("phone-liis", "user-helmi"), "write");
    EXPECT_EQ(storedEntry("phone-liis", "user-helmi")->permissionType, Level::write);
    EXPECT_EQ(events.back(), "Clicks|main.settings.contracts|Change permission to write|0");

    // Unlike holdRoute, this lets the gateway carry out the change and keeps back the answer: the
    // right is already read there while Jaan's row waits for the confirmation.
    driver.holdReplies(kChange);
    pressDelete("Jaan");
    tapAndWait(texts().delete_, 600ms);
    EXPECT_EQ(grantedLevel("phone-liis", "user-jaan"), "read");
    EXPECT_THAT(holders(), Contains("Jaan"));
    EXPECT_EQ(events.back(), "Clicks|main.settings.contracts|Delete permission|0");
    driver.goBack();
    driver.releaseRoute(kChange); // the confirmation finds no row
}

TEST_F(Rights, WithNoContractsThePageSaysSo) {
    driver.gateway().edit([](json& state) {
        for (json& product : state["products"])
            product.erase("ownerId");
    });
    driver.startSignedIn({.language = "rus"});
    open("settings", "contracts");
    driver.snapshot("rights-nocontracts");
    EXPECT_TRUE(driver.sees(texts().nocontracts));
    EXPECT_THAT(driver.seenTexts(), Not(Contains("+37255500101")));
}

} // namespace
} // namespace vosa::test
