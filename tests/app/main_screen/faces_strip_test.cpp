#include "app/app_driver.h"
#include "app/main_screen/face_button.h"
#include "app/main_screen/faces_strip.h"

namespace vosa::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr double kSlot = 70;
constexpr Milliseconds kMoved = 600ms; // the faces' glide, and the buttons' fades, are over

class FacesStrip : public testing::Test {
protected:
    void SetUp() override { driver.startSignedIn(); }

    app::FaceButton* face(std::string_view name) const {
        for (app::FaceButton* face : driver.all<app::FaceButton>()) {
            if (face->person->name == name)
                return face;
        }
        return nullptr;
    }

    // Where the call button is, and the SMS button one slot further.
    Point beside(const app::FaceButton& face, int slots) const {
        return driver.centreOf(face) + Point{kSlot * slots, 0};
    }

    double stripWidth() const { return driver.the<app::FacesStrip>().contentsize.width; }

    AppDriver driver;
    const FakeIntents& intents = driver.host.intents;
};

TEST_F(FacesStrip, ATapUnfoldsCallAndSmsWhichHandTheNumberOnOnceTheyHaveFadedIn) {
    app::FaceButton& jaan = *face("Jaan");
    const double karlAt = face("Karl")->x();
    driver.tap(jaan);
    driver.pass(200ms);
    driver.tap(beside(jaan, 1));
    EXPECT_THAT(intents.dialled, IsEmpty());

    driver.pass(kMoved);
    EXPECT_EQ(face("Karl")->x(), karlAt + 2 * kSlot);
    EXPECT_EQ(stripWidth(), 5 * kSlot + 2 * kSlot + 30); // now wider than the screen, so it scrolls
    driver.snapshot("faces-unfolded");
    driver.tap(beside(jaan, 1));
    driver.tap(beside(jaan, 2));
    EXPECT_THAT(intents.dialled, ElementsAre("+37255500102"));
    EXPECT_THAT(intents.messages, ElementsAre(Pair("+37255500102", "")));
}

TEST_F(FacesStrip, TappingAnotherFaceFoldsTheFirstAndASecondTapFoldsItsOwn) {
    app::FaceButton& jaan = *face("Jaan");
    app::FaceButton& karl = *face("Karl");
    const double helmiAt = face("Helmi")->x();
    driver.tap(jaan);
    driver.pass(kMoved);
    driver.tap(karl);
    driver.pass(kMoved);
    EXPECT_FALSE(jaan.hasButtons());
    EXPECT_TRUE(karl.buttonsShow());
    EXPECT_EQ(face("Helmi")->x(), helmiAt + 2 * kSlot);

    driver.tap(karl);
    driver.pass(kMoved);
    EXPECT_FALSE(karl.hasButtons());
    EXPECT_EQ(face("Helmi")->x(), helmiAt);
    driver.pass(1s);
    EXPECT_EQ(stripWidth(), scene::screenWidth());
    driver.tap(beside(karl, 1));
    EXPECT_THAT(intents.dialled, IsEmpty());
}

// While the call button is still clear a tap folds them again, which takes longer; once it has faded past half, a tap
// does nothing. Neither brings the buttons back before they have gone.
TEST_F(FacesStrip, ATapWhileTheButtonsFoldAwayNeverOpensASecondPair) {
    struct Case {
        Milliseconds tapAfter;
        bool thereAfter550ms;
    };
    const Case cases[] = {{.tapAfter = 100ms, .thereAfter550ms = true}, {.tapAfter = 450ms, .thereAfter550ms = false}};
    for (const Case& fold : cases) {
        SCOPED_TRACE(fold.tapAfter.count());
        app::FaceButton& jaan = *face("Jaan");
        driver.tap(jaan);
        driver.pass(kMoved);
        driver.tap(jaan);
        driver.pass(fold.tapAfter - Driver::kFrame);
        driver.tap(jaan);
        driver.pass(550ms - fold.tapAfter - Driver::kFrame);
        EXPECT_EQ(jaan.hasButtons(), fold.thereAfter550ms);

        driver.pass(1s);
        EXPECT_FALSE(jaan.isUnfolded());
        EXPECT_FALSE(jaan.hasButtons());
        EXPECT_EQ(jaan.children().size(), 1u); // the face alone
    }
}

// Only the face that a build gave is watched. One that the main screen has drawn again after an edit stays, empty.
TEST_F(FacesStrip, AFaceThatIsGoneTakesItsButtonAlongUnlessItWasRedrawn) {
    data::People& people = data::manager().people;
    people.faceChanged.emit(face("Karl")->person);
    driver.pass(1500ms);
    EXPECT_FALSE(face("Karl"));

    driver.openCard("Jaan");
    driver.openTab("profile");
    driver.tapRound("Ready button");
    driver.pass(1500ms);
    ASSERT_TRUE(face("Jaan"));

    people.faceChanged.emit(face("Jaan")->person);
    driver.pass(1500ms);
    EXPECT_TRUE(face("Jaan"));
}

} // namespace
} // namespace vosa::test
