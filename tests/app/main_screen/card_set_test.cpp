/*
 * Checks that the main screen's row of cards and strip of faces follow the family as members and
 * homes come and go. Changes are made at the gateway and fetched by a sync, made through the add
 * view, or made directly in the data manager. The tests then compare the order of cards and faces,
 * and search the node tree of single cards for what they show. All share a fixture that starts the
 * app signed in, with a fresh driver for each test.
 */
#include "app/app_driver.h"
#include "app/main_screen/face_button.h"
#include "app/main_screen/magazine.h"
#include "gateway/gateway.h"

namespace vosa::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const nlohmann::json kOwnedByMari = {{"rights", {{"user-mari", "own"}}}};
// A null in a merge patch removes the key, so Mari's entry disappears from the rights instead of
// being set to null.
const nlohmann::json kHiddenFromMari = {{"rights", {{"user-mari", nullptr}}}};

class CardSet : public testing::Test {
protected:
    void SetUp() override { driver.startSignedIn(); }

    app::ZoomPager& cards() const { return *driver.all<app::ZoomPager>().at(0); }

    std::vector<std::string> cardNames() const {
        std::vector<std::string> names;
        for (const auto& card : cards().pages())
            names.push_back(card->record.name);
        return names;
    }

    std::vector<std::string> faceNames() const {
        std::vector<std::string> names;
        for (const auto* face : driver.all<app::FaceButton>())
            names.push_back(face->person->name.value_or(""));
        return names;
    }

    // Null when no card has the name, which tests use to check that one has gone.
    std::shared_ptr<app::Page> card(std::string_view name) const {
        return data::findFirst(cards().pages(), [&](const app::Page& page) { return page.record.name == name; });
    }

    // Changes the gateway's state alone. The app learns of it with the next sync().
    void changeAtGateway(const std::string& device, const nlohmann::json& patch) {
        driver.gateway().edit(
            [&](nlohmann::json& state) { gateway::recordOf(state["devices"], device).merge_patch(patch); });
    }

    void sync() {
        // The second that follows leaves time for the answer and for the cards to move into place.
        data::manager().deviceSync.getDevices();
        driver.pass(1s);
    }

    // Searches depth first, beginning with the node itself, and gives null when nothing matches.
    // Visibility is not looked at, so parts of a tab that is not open are found as well.
    static const scene::Node* descendant(const scene::Node& node,
                                         const std::function<bool(const scene::Node&)>& matches) {
        if (matches(node))
            return &node;
        for (const auto& child : node.children()) {
            if (const scene::Node* found = descendant(*child, matches))
                return found;
        }
        return nullptr;
    }

    static const scene::Node* descendant(const scene::Node& node, std::string_view identifier) {
        return descendant(node, [&](const scene::Node& each) { return each.identifier == identifier; });
    }

    AppDriver driver;
};

// The gateway's newcomers join the end of their kind, and those that have gone leave no gap, in the row or the strip.
TEST_F(CardSet, NewcomersJoinTheirKindAndTheGoneLeaveNoGap) {
    // Two cards go and two come, so there are twelve as before, and the selected place must not
    // shift.
    const int selected = cards().row().selected();
    changeAtGateway("phone-emma", kOwnedByMari);
    changeAtGateway("router-cottage-0003", kOwnedByMari);
    changeAtGateway("phone-liis", kHiddenFromMari);
    changeAtGateway("router-granny-0002", kHiddenFromMari);
    sync();

    EXPECT_THAT(cardNames(), ElementsAre("Jaan", "Karl", "Helmi", "Peeter", "Emma", "Home", "Cottage", "Activities",
                                         "Map", "Internet", "Settings", "Add new"));
    EXPECT_EQ(cards().row().selected(), selected);
    EXPECT_EQ(driver.whereabouts(), "");

    EXPECT_THAT(faceNames(), ElementsAre("Jaan", "Karl", "Helmi", "Peeter", "Emma"));
    const auto faces = driver.all<app::FaceButton>();
    // Equal steps between neighbours show that Liis left no hole and that Emma stands right behind
    // Peeter.
    for (std::size_t i = 1; i < faces.size(); ++i)
        EXPECT_EQ(faces[i]->x() - faces[i - 1]->x(), app::FaceButton::kStep);

    // The newcomer's card is a whole one.
    driver.openCard("Emma");
    driver.openTab("profile");
    EXPECT_EQ(driver.whereabouts(), "user/profile");
}

// Added in the add view, which the new card's arrival closes.
TEST_F(CardSet, AMemberTheUserAddsJoinsTheMembersAndTheRowGoesToTheirCard) {
    driver.openCard("addnew");
    driver.tapRound("People button");
    driver.pass(100ms);
    // Answers the contact picker that the button has opened, as if the user had chosen Tiit there.
    driver.host.contacts->pick(host::Contact{"Tiit", {{host::PhoneType::mobile, "+372 5550 0177"}}});
    driver.pass(1500ms);
    driver.tapRound("Ready button");
    driver.pass(1s);

    EXPECT_EQ(driver.whereabouts(), "");
    EXPECT_THAT(cardNames(), ElementsAre("Jaan", "Liis", "Karl", "Helmi", "Peeter", "Tiit", "Home", "Granny's",
                                         "Activities", "Map", "Internet", "Settings", "Add new"));
    // The strip holds members alone, so the newest is its last face, while on the row the homes
    // still follow Tiit's card.
    EXPECT_EQ(faceNames().back(), "Tiit");

    // The row has gone to the new card, which a tap in the middle opens.
    driver.tap(Point{scene::screenWidth() / 2, scene::screenHeight() * 0.8});
    driver.pass(1500ms);
    EXPECT_EQ(cards().openPage(), card("Tiit").get());
}

// A crossing of a fence that is not stored is left out: the rows close up, and keep the numbers of their entries.
TEST_F(CardSet, AMembersCrossingsAreNumberedAsStoredOnTheirCardAndMapTab) {
    driver.gateway().edit([](nlohmann::json& state) {
        for (auto& event : state["geofenceEvents"]) {
            if (event["deviceId"] == "phone-liis" && event["geofenceId"] == "fence-home" &&
                event["transitionType"] == "exit")
                event["geofenceId"] = "fence-gone"; // the second newest of hers
        }
    });
    // The edit was made at the gateway, so the history has to be fetched again before the cards
    // can show it.
    data::manager().geofences.getGeofenceHistory();
    driver.pass(1s);
    driver.openCard("Liis");
    driver.snapshot("card-history-gap");

    const auto rowsOf = [](const scene::Node& history) {
        std::vector<std::string> names;
        for (const auto& row : history.children())
            names.push_back(row->identifier);
        return names;
    };
    const scene::Node* face = descendant(*card("Liis"), "geofence history");
    ASSERT_TRUE(face);
    // The second entry's fence is unknown, so its row is left out. The third keeps its number and
    // does not become "history 2".
    EXPECT_THAT(rowsOf(*face), ElementsAre("history 1", "history 3"));
    // The tab has not been opened, but its nodes already hang in the card's tree and can be read
    // there.
    const scene::Node* tab = descendant(*card("Liis"), "geohistory");
    ASSERT_TRUE(tab);
    EXPECT_THAT(rowsOf(*tab), ElementsAre("history 1", "history 3"));
    // 150 is the distance between neighbouring rows, so the third entry has moved up to where the
    // second would be.
    EXPECT_EQ(tab->children().at(1)->position.y - tab->children().at(0)->position.y, 150);
}

// A card whose member the data manager no longer holds shows nothing of them, and still goes when they are removed.
TEST_F(CardSet, ACardOutlivingItsMemberShowsOnlyTheNameUntilItIsRemoved) {
    const auto jaan = data::manager().people.getUser(data::Id("phone-jaan"));
    ASSERT_TRUE(jaan);
    // Gives Jaan a picture of his own, so that the default background found later proves that his
    // record is no longer used.
    data::ensure(jaan->bg->full).file = "gallery/1.jpg";
    ASSERT_TRUE(driver.sees("09:48"));

    // Takes the member from the data manager but leaves the card. Fetching the history then makes
    // the cards draw themselves anew, this one without its member.
    data::manager().people.removeUser(jaan);
    data::manager().geofences.getGeofenceHistory();
    driver.pass(1500ms);
    ASSERT_TRUE(card("Jaan"));
    EXPECT_FALSE(driver.sees("09:48"));
    EXPECT_FALSE(descendant(*card("Jaan"), "person color"));

    driver.openCard("Jaan");
    driver.snapshot("card-outliving-member");
    const scene::Node& face = *descendant(*card("Jaan"), "user bg");
    EXPECT_EQ(descendant(face, "background")->children().front()->identifier, "image(main_bg.jpg)");
    EXPECT_FALSE(descendant(face, "person color"));
    // The row of buttons itself remains, but it has no buttons for someone who cannot be looked
    // up.
    EXPECT_THAT(descendant(face, "contact buttons")->children(), IsEmpty());
    EXPECT_TRUE(driver.sees(utf8::uppercase(texts().my)));

    // The card is found by its id, which works although the member is gone. It was open, so the
    // main screen has to come back as well.
    data::manager().mainScreen().deleteCardOf(data::Id("phone-jaan"));
    driver.pass(1s);
    EXPECT_FALSE(card("Jaan"));
    EXPECT_EQ(driver.whereabouts(), "");
}

} // namespace
} // namespace vosa::test
