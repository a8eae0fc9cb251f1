/*
 * Draws each effect on the driver's screen and compares single pixels with expected colours. Most
 * tests pass a callback to drawWith, which hangs it on a node under the root; each call of pixel
 * or look runs a new frame and with it the callback. The callbacks refer to the test's locals, so
 * changing a local changes the next frame, and no frame may follow the end of the test body. Pixel
 * offsets have y down, while the matrix for curl and particles has y up.
 */
#include "content/content_test.h"
#include "content/effects/bloom.h"
#include "content/effects/motion_blur.h"
#include "content/effects/pagecurl.h"
#include "content/effects/particles.h"
#include "content/images/image_cropped.h"
#include "content/images/image_mirror_old.h"
#include "content/images/masked_image.h"
#include "scene/rectangle.h"

namespace vosa::content {
namespace {

using scene::Channels;

constexpr PixelSize kScreen{480, 854};

struct Effects : ContentTest {
    // As an owning node would, under the state that nodes draw with.
    void drawWith(Callback<void()> draw) { driver.root().add<scene::Node>()->preDraw = std::move(draw); }

    // From layout units, with y up, to clip space.
    const scene::Matrix flat = scene::createOrthographicProjection(-240, 240, -427, 427, -500, 500);
    // Creating a texture needs the graphics context of the base class's driver, which is built
    // before this member and destroyed after it.
    const std::shared_ptr<scene::Texture> white = scene::createTexture(plainPicture({4, 4}, host::kOpaqueWhite), "");
};

TEST_F(Effects, AGaussianBlurSpreadsFourTexelsARoundIntoItsMargin) {
    // At 280 by 654 the picture covers offsets -140 to 139 and -327 to 326, so -141 and -328 are
    // the first texels outside it.
    const auto blur = GaussianBlur::create({280, 654}, Channels::rgba, 100).value();
    int rounds = 0;
    drawWith([&] {
        // Copying again in each frame makes the rounds start from the sharp picture; otherwise the
        // blur would add up over the frames that pixel draws.
        blur.copyContent(*white);
        blur.applyBlur(rounds);
        blur.drawGL();
    });
    EXPECT_THAT(pixel({-140, 0}), isColor(kWhite));
    EXPECT_THAT(pixel({-141, 0}), isColor(kBlack));

    rounds = 1;
    // The first texel outside takes 99 / 255 = 0.39 of the white, across as well as down. One
    // round reaches -144, so -145 stays black; eight rounds reach up to 32 texels.
    EXPECT_THAT(pixel({-141, 0}), isColor({99, 99, 99}));
    EXPECT_THAT(pixel({0, -328}), isColor({99, 99, 99}));
    EXPECT_THAT(pixel({-145, 0}), isColor(kBlack, 0));
    rounds = 8;
    EXPECT_GT(pixel({-145, 0}).red, 20);
    look();
    EXPECT_EQ(GaussianBlur::create({1 << 30, 1}, Channels::rgb).error(), "Could not create framebuffer.");
}

TEST_F(Effects, AMotionBlurSmearsAlongItsDirectionOnly) {
    auto blur = MotionBlur::create({280, 654}, Channels::rgba, 100).value();
    EXPECT_FALSE(blur.texture());
    drawWith([&] {
        blur.copyContent(*white);
        blur.applyBlur({50, 0}, 1);
        drawCopy(*blur.texture());
    });
    // The edge at -140 is 30 away, and 2 / 9 * 255 = 56.7 shows as 57. At -195 it is 55 away,
    // beyond the direction's 50, and a sideways blur brings nothing to the row above the picture.
    EXPECT_THAT(pixel({-170, 0}), isColor({57, 57, 57})); // two of the nine taps reach the picture
    EXPECT_THAT(pixel({-195, 0}), isColor(kBlack));
    EXPECT_THAT(pixel({0, -330}), isColor(kBlack));
    look();
}

TEST_F(Effects, BloomAddsLightOnlyAroundWhatIsBright) {
    auto picture = plainPicture(kScreen, {60, 60, 120});
    for (int y = 0; y < kScreen.height; ++y) {
        for (int x = 220; x < 260; ++x)
            picture.setPixel(x, y, host::kOpaqueWhite);
    }
    const auto texture = scene::createTexture(picture, "");
    const auto bloom = Bloom::create(kScreen).value();
    drawWith([&] {
        bloom.applyBloom(*texture, 4);
        bloom.drawGL(*texture);
    });
    // Offset 100 is column 340, far from the stripe that ends at 259, and keeps its colour
    // exactly; offset 22 is column 262, just past the stripe.
    EXPECT_THAT(pixel({100, 0}), isColor({60, 60, 120}));
    EXPECT_GT(pixel({22, 0}).red, 100);
    look();
    EXPECT_EQ(Bloom::create({1, 0}).error(), "Parameter #2 should not be negative");
    EXPECT_EQ(Bloom::create({1, 1}, 1.2).error(), "Parameter #3 should have value between 0 and 1");
}

TEST_F(Effects, APageWrapsRoundItsCylinderAndIsShadedThere) {
    // One cell has four corners. 256 by 255 cells would have 257 * 256 = 65792, more than the
    // 65536 that a 16-bit index can tell apart.
    EXPECT_THAT(Plane::create({2, 2}, 1, 1)->indexes, testing::ElementsAre(0, 1, 2, 1, 3, 2));
    EXPECT_FALSE(Plane::create({2, 2}, 256, 255));

    constexpr auto kPi = std::numbers::pi_v<float>;
    // The radius is 10 and the fold is at x = 50. The first point lies ahead of the fold and
    // stays. The second is 5 pi behind it, a quarter turn: x 50 - 10 = 40, height 10. The third
    // uses up a half turn, 10 pi, and its last 10 run back flat: x 50 + 10 = 60, height 20. The
    // direction's length of 3 must not matter.
    Plane points{{{.x = 51}, {.x = 50 - 5 * kPi}, {.x = 40 - 10 * kPi}}};
    bend(points, {{50, 0}, {3, 0}}, 10);
    for (std::size_t i = 0; const Point expected : {Point{51, 0}, {40, 10}, {60, 20}}) {
        EXPECT_NEAR(points.coordinates[i].x, expected.x, 1e-4);
        EXPECT_NEAR(points.coordinates[i++].z, expected.y, 1e-4);
    }

    const PageCurl page(Plane::create({200, 300}, 60, 80).value(), 30, white);
    drawWith([&] { page.draw(flat, Curl{{100, 0}, {1, 0}}); });
    // The fold is at x = 100 and the radius is 30, so the roll reaches left to 70: 60 is bare
    // screen, 71 is on the shaded side of the roll, and 150 is still flat page.
    EXPECT_THAT(pixel({150, -100}), isColor(kWhite));
    EXPECT_THAT(pixel({60, -100}), isColor(kBlack));
    EXPECT_THAT(pixel({71, -100}).red, testing::AllOf(testing::Gt(75), testing::Lt(180)));
    look();
}

TEST_F(Effects, ParticlesAreBornByTheClockFadeAndDie) {
    EXPECT_EQ(Particles::create({}).error(), "Texture has not been specified");
    auto particles = Particles::create({.image = "circle.png", .emitter = {.speed = 4, .speedVariation = 2}}).value();
    const auto countAfter = [&](Milliseconds time) {
        driver.host.advanceClock(time);
        particles.update();
        return particles.particles().size();
    };
    EXPECT_EQ(countAfter(1s), 0u);
    particles.start();
    EXPECT_EQ(countAfter(2ms), 0u);
    EXPECT_EQ(countAfter(2ms), 2u);
    EXPECT_EQ(countAfter(1h), 380u);

    // With births stopped, 25 steps of 34 ms age the particles by 850 ms, to half alpha, which
    // shows white as 128. Another 200 ms ends the last of them.
    particles.emitter.frequency = 0;
    for (int step = 0; step < 25; ++step)
        countAfter(34ms);
    EXPECT_DOUBLE_EQ(particles.particles().front().alpha, 0.5);
    drawWith([&] { particles.draw(flat); });
    EXPECT_THAT(pixel({100, 0}), isColor({128, 128, 128}));
    EXPECT_THAT(pixel({-100, 0}), isColor(kBlack));
    look();
    EXPECT_EQ(countAfter(200ms), 0u);
}

TEST_F(Effects, AMaskIsStretchedOverItsImageAndOutlivesItsNode) {
    auto mask = plainPicture({100, 2}, host::kTransparent);
    for (int x = 0; x < 100; ++x)
        mask.setPixel(x, 0, {255, 255, 255, 128});
    // The node that made the mask's texture is a temporary, gone after this statement, so the
    // masked image has to keep the texture alive itself.
    driver.root().add<MaskedImage>(plainPicture({200, 400}, kRed), scene::make<scene::Image>(mask)->texture());
    EXPECT_THAT(pixel({90, -150}), isColor({128, 0, 0}));
    EXPECT_THAT(pixel({90, 150}), isColor(kBlack));
    look();

    // Its stand-ins are rectangles of their own colour, of the screen's size or of the window's.
    driver.host.log.expectError("could not be loaded");
    driver.host.log.expectError("has no texture");
    const std::shared_ptr<scene::Node> standIns[] = {
        makeMaskedImage("circle.png", "missing.png"), makeMaskedImage("circle.png", std::shared_ptr<scene::Texture>()),
        makeMaskedImage("missing.png", "circle.png"), makeImageCropped("missing.png", {30, 20})};
    for (const auto& standIn : standIns) {
        const auto* rectangle = dynamic_cast<const scene::Rectangle*>(standIn.get());
        ASSERT_TRUE(rectangle) << standIn->identifier;
        EXPECT_EQ(rectangle->color, scene::kMissingGrey);
    }
    EXPECT_EQ(Size(standIns[0]->size), scene::screenSize());
    EXPECT_EQ(Size(standIns[3]->size), (Size{30, 20}));
    driver.root().add(standIns[0]);
    EXPECT_THAT(pixel({-230, 400}), isColor(scene::kMissingGrey));
}

TEST_F(Effects, ACroppedImageShowsOnlyItsShiftedWindow) {
    const auto scope = package({{"red.png", test::pngOf(plainPicture({400, 300}, kRed))}});
    // The window is moved down by 50, so it covers offsets -100 to 100 across and 0 to 100 down,
    // while width still gives the picture's 400.
    const auto cropped = driver.root().add<ImageCropped>("red.png", Size{200, 100}, 50);
    EXPECT_EQ(cropped->width(), 400);
    EXPECT_EQ(cropped->identifier, "image_cropped(red.png)");
    for (const Point inside : {Point{-99, 1}, {98, 98}})
        EXPECT_THAT(pixel(inside), isColor(kRed));
    for (const Point outside : {Point{-102, 50}, {0, -2}, {0, 102}})
        EXPECT_THAT(pixel(outside), isColor(kBlack));
}

// Each is made with an invalid-enum error pending from before it, which its first check logs, and only that one.
TEST_F(Effects, AnErrorLeftBeforeAnOlderImageIsLoggedOnceUnderItsFirstLabel) {
    constexpr std::string_view kPrefix = "Error: 1280, message: ";
    driver.host.log.allowError(std::string(kPrefix));
    const host::Bitmap red = plainPicture({40, 30}, kRed);
    const auto scope = package({{"red.png", test::pngOf(red)}});
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"2", [&] { makeImageMirrorOld(red); }},
        {"2", [] { makeImageMirrorOld("red.png"); }},
        {"image_cropped 1",
         [] {
             scene::make<ImageCropped>("red.png", Size{20, 10}, 0);
         }},
    };
    for (const auto& [label, make] : cases) {
        SCOPED_TRACE(label);
        driver.host.log.clear();
        // Zero names no capability, so GL records GL_INVALID_ENUM, which is 1280, and keeps it
        // until glGetError reads it. The first check in make takes it, and later ones find
        // nothing.
        glEnable(0);
        make();
        std::vector<std::string> errors;
        std::ranges::copy_if(driver.host.log.lines(), std::back_inserter(errors),
                             [&](const std::string& line) { return line.starts_with("Error: "); });
        EXPECT_THAT(errors, testing::ElementsAre(std::string(kPrefix) + label));
    }
}

TEST_F(Effects, TheOlderMirrorFadesWithTheCube) {
    driver.root().add(makeImageMirrorOld(plainPicture({200, 400}, kRed)));
    // Over 200 rows the factor under the cube halves, so the red falls to about an eighth: 220 / 8
    // = 27.5.
    EXPECT_THAT(pixel({0, -200}), isColor({220, 0, 0}));
    EXPECT_THAT(pixel({0, 0}), isColor({27, 0, 0}));
    look();
    EXPECT_EQ(makeImageMirrorOld("missing.png")->shownText(), "could not load image missing.png");
}

} // namespace

} // namespace vosa::content
