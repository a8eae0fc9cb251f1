#include "app/app_driver.h"
#include "app/faces.h"
#include "app/main_layout.h"
#include "app/main_screen/magazine.h"
#include "app/splash.h"
#include "scene/fbo_ref.h"
#include "scene/gl/gl_resources.h"

namespace vosa::test {
namespace {

std::shared_ptr<scene::Texture> sharedTextureOf(const std::string& asset) {
    return scene::GlResources::instance().assetTexture(asset).lock();
}

bool everyMemberHasAFace() {
    return std::ranges::all_of(data::manager().people.all(), [](const auto& person) {
        return dynamic_cast<scene::FboRef*>(app::getUserFace(person).get()) != nullptr;
    });
}

// A start with the family stored, whose first frame has been drawn.
struct Splash : testing::Test {
    Splash() {
        driver.startSignedIn();
        driver.restart();
        firstFrame = driver.frameCount();
    }

    bool started() const { return !driver.all<app::MainLayout>().empty(); }

    AppDriver driver;
    int firstFrame = 0;
};

// The first frame is the splash's alone. Then, while the logo plays, the pictures that come first are made into
// textures and the services are built, each in a frame of its own, so that the start of the app finds them there and
// its main screen takes the very textures made ahead.
TEST_F(Splash, PreparesTheAppAPartAFrameWhileTheLogoPlays) {
    ASSERT_NE(driver.find("splash container"), nullptr);
    EXPECT_FALSE(data::DataManager::hasInstance());
    EXPECT_FALSE(sharedTextureOf("main_bg.jpg"));

    while (!started() && !app::Application::instance().servicesBuilt())
        driver.frame();
    ASSERT_FALSE(started());
    const auto frames = static_cast<std::size_t>(driver.frameCount() - firstFrame + 1);
    // Two sizes of mipmaps; the circle's two pictures and those of the main screen; fonts, data, texts, the faces'
    // owner, one face a member, hints and packages.
    const std::size_t warmUps = 2;
    const std::size_t pictures = 2 + app::Magazine::picturesOfEveryBuild().size();
    const std::size_t parts = 6 + data::manager().people.all().size();
    ASSERT_GT(data::manager().people.all().size(), 2);
    EXPECT_EQ(frames, 1 + warmUps + pictures + parts);
    EXPECT_TRUE(everyMemberHasAFace());
    const auto background = sharedTextureOf("main_bg.jpg");
    const auto card = sharedTextureOf("content/article_bg.png");
    ASSERT_TRUE(background && card);

    ASSERT_TRUE(driver.passUntil([this] { return !driver.all<app::Magazine>().empty(); }));
    EXPECT_EQ(sharedTextureOf("main_bg.jpg"), background);
    EXPECT_EQ(sharedTextureOf("content/article_bg.png"), card);
}

// A start that comes before all that is ready, as on a machine whose frames come seldom, builds the rest at once.
TEST_F(Splash, AnEarlyStartBuildsWhatIsStillMissing) {
    driver.host.advanceClock(400ms);
    driver.frame(); // the end of the fade-in, after which a tap starts the app
    ASSERT_FALSE(app::Application::instance().servicesBuilt());
    driver.tap(Point{240, 400});
    ASSERT_TRUE(started());
    EXPECT_TRUE(app::Application::instance().servicesBuilt());
    EXPECT_TRUE(everyMemberHasAFace());
    EXPECT_TRUE(driver.passUntil([this] { return !driver.all<app::Magazine>().empty(); }));
}

} // namespace
} // namespace vosa::test
