#include "app/app_driver.h"
#include "app/main_screen/profile_overlay.h"
#include "app/main_screen/zoom_pager.h"
#include "app/views/members/edit_person_profile_view.h"
#include "widgets/fields/input.h"

namespace vosa::test {
namespace {

constexpr Milliseconds kFade = 300ms;

class ProfileOverlay : public testing::Test {
protected:
    void SetUp() override { driver.startSignedIn(); }

    void openOwnProfile() {
        driver.tap(driver.get("name area"));
        driver.pass(kFade + 100ms);
    }

    bool isOpen() const { return !driver.all<app::ProfileOverlay>().empty(); }
    const widgets::Carousel& row() const { return driver.all<app::ZoomPager>().at(0)->row(); }

    AppDriver driver;
};

TEST_F(ProfileOverlay, TheNameLineOpensTheOwnProfileAndCancelOrBackCloseIt) {
    driver.drag({420, 700}, {40, 700});
    driver.pass(1s);
    ASSERT_GT(row().selected(), 1);

    driver.tap(driver.get("name area"));
    driver.pass(kFade / 2);
    const double fading = driver.the<app::ProfileOverlay>().alpha;
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 1);
    driver.pass(kFade);
    EXPECT_EQ(driver.the<app::ProfileOverlay>().alpha, 1);
    EXPECT_EQ(driver.the<widgets::Input>().string, "Mari");

    driver.tapRound("Cancel button");
    driver.pass(kFade + 100ms);
    EXPECT_FALSE(isOpen());
    driver.goBack();
    EXPECT_EQ(row().selected(), 0); // the first card's slot

    // Back closes the overlay, and the overlay that has gone no longer answers it: the main screen has nothing left.
    openOwnProfile();
    driver.back();
    driver.pass(kFade + 100ms);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(driver.host.sys.exited);
    driver.back();
    EXPECT_TRUE(driver.host.sys.exited);
}

// A pull that starts near the top fades and shrinks the screen once the finger is 100 below the press, and closes it
// if it lets go more than 200 below; otherwise the screen springs back. While the name is typed, it only closes.
TEST_F(ProfileOverlay, APullDownFromTheTopClosesItPastItsThreshold) {
    struct Pull {
        const char* what;
        double pressAt;
        double releaseBelow;
        bool typing = false;
        bool fades = false;
        bool closes = false;
    };
    const Pull pulls[] = {
        {.what = "from too low", .pressAt = 150, .releaseBelow = 300},
        {.what = "far enough", .pressAt = 50, .releaseBelow = 220, .fades = true, .closes = true},
        {.what = "not far enough", .pressAt = 50, .releaseBelow = 180, .fades = true},
        {.what = "while typing", .pressAt = 50, .releaseBelow = 220, .typing = true, .closes = true},
    };
    for (const Pull& pull : pulls) {
        SCOPED_TRACE(pull.what);
        openOwnProfile();
        if (pull.typing) {
            driver.tap(driver.the<widgets::Input>());
            ASSERT_TRUE(driver.the<widgets::Input>().isTyping);
        }
        const scene::Node& editor = driver.the<app::EditPersonProfileView>();
        driver.press({240, pull.pressAt});
        for (double y = pull.pressAt; y < pull.pressAt + pull.releaseBelow; y += 10)
            driver.move({240, y + 10});
        EXPECT_EQ(editor.alpha < 1, pull.fades);
        EXPECT_EQ(editor.scale.x < 1, pull.fades);
        if (pull.fades)
            driver.snapshot(fmt::format("overlay-pulled-{}", pull.releaseBelow));
        driver.pass(100ms); // at rest, so that it is no fling
        driver.release();

        driver.pass(200ms + Driver::kFrame);
        if (!pull.closes) {
            EXPECT_EQ(editor.alpha, 1);
        }
        driver.pass(kFade);
        EXPECT_EQ(isOpen(), !pull.closes);
        if (isOpen())
            driver.goBack();
    }
}

} // namespace
} // namespace vosa::test
