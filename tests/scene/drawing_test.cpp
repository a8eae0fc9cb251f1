/*
 * Builds small scenes, draws them and compares single pixels, sizes and log lines with what the
 * layout promises. Points given to at() count from the centre of the screen with y downwards, and
 * it shows changes made since the last frame, while driver.pixel() takes points from the corner
 * and follows a drawn frame here. Colours are chosen so that a wrong order, blend or flip gives
 * another value. The last tests leave the scene tree and check shader programs, meshes and
 * matrices directly.
 */
#include "scene/asset_source.h"
#include "scene/circle.h"
#include "scene/gl/model.h"
#include "scene/gl/shaders.h"
#include "scene/gl/texture.h"
#include "scene/image_ref.h"
#include "scene/label.h"
#include "scene/scene_test.h"

#include <numbers>

namespace vosa::scene {
namespace {

using Drawing = SceneTest;
using std::numbers::pi;

TEST_F(Drawing, ATransformPutsEveryEdgeOnItsPixel) {
    // The covered box excludes its right and bottom edges: 100 by 40 about the centre reaches from
    // -50 to 49 and from -20 to 19. Two opposite corners must be red, and the pixel just beyond
    // each of the four sides black.
    struct Case {
        const char* name;
        void (*change)(Node& parent, Node& child);
        Rect covered; // from the centre of the screen
    };
    // Under the parent's scale of 2 the child's offset of 50 becomes 100 and its width 200, so it
    // starts at x 0. The quarter turn carries an offset of 100 to the right into 100 upwards.
    // Scaling before turning gives 40 by 200, where the other order would give 80 by 100. A z of
    // 360 doubles the size, which puts the eye at 720: 720 / (720 - 360) = 2.
    const Case cases[] = {
        {"none", [](Node&, Node&) {}, {-50, -20, 100, 40}},
        {"position", [](Node&, Node& child) { child.moveTo(30, 100); }, {-20, 80, 100, 40}},
        {"size", [](Node&, Node& child) { child.size.height = 10; }, {-50, -5, 100, 10}},
        {"the parent's size", [](Node& parent, Node&) { parent.resize(10, 10); }, {-50, -20, 100, 40}},
        {"the parent's scale",
         [](Node& parent, Node& child) { parent.setScale(2), child.moveTo(50, 0); },
         {0, -40, 200, 80}},
        {"a turn",
         [](Node& parent, Node& child) { parent.rotate.z = pi / 2, child.moveTo(100, 0); },
         {-20, -150, 40, 100}},
        {"scale before turn",
         [](Node&, Node& child) { child.rotate.z = pi / 2, child.scale.x = 2; },
         {-20, -100, 40, 200}},
        {"halfway to the eye", [](Node&, Node& child) { child.position.z = 360; }, {-100, -40, 200, 80}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        root.detachChildren();
        const auto parent = root.add<Quad>();
        const auto child = parent->add<Rectangle>(Size{100, 40}, kRed);
        // The nodes are drawn once unchanged, so the change must also reach a node that has
        // already been on the screen.
        driver.frame();
        each.change(*parent, *child);

        const Rect& box = each.covered;
        EXPECT_THAT(at(box.x, box.y), isColor(kRed));
        EXPECT_THAT(at(box.right() - 1, box.bottom() - 1), isColor(kRed));
        for (const Point outside :
             {Point{box.x - 1, box.y}, {box.x, box.y - 1}, {box.right(), box.y}, {box.x, box.bottom()}})
            EXPECT_THAT(driver.pixel(centre + outside), isColor(kBlack));
    }
}

TEST_F(Drawing, OrderDecidesWhatCoversAndATurnedNodeShowsNoBack) {
    const auto top = root.add<Rectangle>(Size{50, 50}, kRed);
    // Index 0 puts the blue one beneath the red, as later children are drawn over earlier ones.
    // Reversing the order at the end therefore brings blue to the front.
    root.addAt(0, make<Rectangle>(Size{50, 50}, kBlue));
    EXPECT_THAT(at(0, 0), isColor(kRed));
    top->rotate.y = pi;
    EXPECT_THAT(at(0, 0), isColor(kBlue));
    top->drawBackside = true;
    EXPECT_THAT(at(0, 0), isColor(kRed));
    root.reverseDrawOrder = true;
    EXPECT_THAT(at(0, 0), isColor(kBlue));
}

TEST_F(Drawing, AHiddenNodeDrawsNothingBeneathItButStillLogs) {
    const auto shown = root.add<Rectangle>(Size{50, 50}, kBlue);
    const auto hidden = root.add<Rectangle>(Size{50, 50}, kRed);
    hidden->identifier = "hidden";
    hidden->visible = false;
    // The debug line is logged for a hidden node too, but its preDraw hook is not called and the
    // walk does not go down to its children, although the child asks for a debug line as well.
    hidden->debugdraw = true;
    hidden->preDraw = noting("hidden drawn");
    const auto beneath = hidden->add<Node>("beneath");
    beneath->debugdraw = true;
    EXPECT_THAT(at(0, 0), isColor(kBlue));
    EXPECT_THAT(taken(), IsEmpty());
    EXPECT_EQ(driver.host.log.count("DEBUG DRAW: hidden"), 1);

    // The flag sits on the shared scene, so it is cleared right after the one traced frame.
    Scene::instance().traceFrames = true;
    hidden->debugdraw = false;
    driver.frame();
    Scene::instance().traceFrames = false;
    EXPECT_EQ(driver.host.log.count("TEST DEBUG hidden < "), 1);
    EXPECT_EQ(driver.host.log.count("DEBUG DRAW: hidden"), 1);
    EXPECT_EQ(driver.host.log.count("beneath"), 1); // stepped, and never drawn
}

TEST_F(Drawing, AlphaMultipliesDownTheTreeFromTheFirstFrame) {
    root.add<Rectangle>(screenSize(), kWhite);
    const auto parent = root.add<Node>();
    parent->alpha = 0.5;
    parent->add<Rectangle>(Size{50, 50}, kRed)->alpha = 0.5;
    // Red arrives with 0.5 * 0.5 = 0.25, which leaves 0.75 of the white in green and blue: 255 *
    // 0.75 = 191.
    EXPECT_THAT(at(0, 0), isColor({255, 191, 191}));
}

TEST(DrawingOnIos, ARectangleBlendsOnlyWhenItsOwnerSaysSo) {
    test::Driver driver({.os = host::OsName::ios});
    driver.root().add<Rectangle>(screenSize(), kBlue);
    const auto veil = driver.root().add<Rectangle>(screenSize(), kRed);
    veil->alpha = 0.5;
    driver.frame();
    // Without blend the half-transparent red replaces the blue entirely. With it, each contributes
    // half.
    EXPECT_EQ(driver.pixel({10, 10}).blue, 0);
    veil->blend = true;
    driver.frame();
    EXPECT_THAT(driver.pixel({10, 10}), isColor({128, 0, 128}));
}

TEST_F(Drawing, APictureIsUprightItsCopyFlippedAndItsMirrorFades) {
    const auto picture = halves(kBlue, kRed);
    const auto image = root.add<Image>(picture);
    // The reference shows the same texture under its own position and blackness, and must go on
    // doing so after the image itself is unloaded.
    const auto shared = root.add<ImageRef>(*image);
    shared->position.x = 100;
    shared->blackness = 0.5;
    root.add<ImageCopy>(*image)->position.x = -100;
    root.add<ImageMirror>(picture)->position.y = 100;

    EXPECT_EQ(image->identifier, "image(bitmap,100x100)");
    EXPECT_THAT(at(-50, -50), isColor(kBlue));
    EXPECT_THAT(at(49, 49), isColor(kRed));
    // The copy is flipped, so its upper half has the red of the original's lower half. The mirror
    // starts at y 50 with the row where the picture ends, has about half its strength 25 units
    // further down and is black at 125.
    EXPECT_THAT(at(-100, -25), isColor(kRed));
    EXPECT_THAT(at(0, 50), isColor(kRed, 4));
    EXPECT_THAT(at(0, 75), isColor({125, 0, 0}));
    EXPECT_THAT(at(0, 125), isColor(kBlack));

    // An unloaded image draws nothing, logs the error and is taken from its parent at the next
    // frame. The reference still shows blue at half blackness, 128.
    image->unload();
    EXPECT_THAT(at(0, -25), isColor(kBlack));
    EXPECT_TRUE(driver.host.log.contains("DRAW ERROR\timage(bitmap,100x100)"));
    EXPECT_EQ(image->parent(), nullptr);
    EXPECT_THAT(at(100, -25), isColor({0, 0, 128}));
}

// An opaque picture is drawn without blending, which must look no different.
TEST_F(Drawing, APictureBlendsWhereItIsTranslucentAndWhileItFades) {
    root.add<Rectangle>(screenSize(), kBlue);
    const auto opaque = root.add<Image>(halves(kRed, kRed));
    // The lower half has alpha 0, so the texture counts as not opaque and the blue behind must
    // show there.
    const auto holed = root.add<Image>(halves(kRed, {255, 0, 0, 0}));
    holed->position.x = 150;
    EXPECT_TRUE(opaque->texture()->opaque());
    EXPECT_FALSE(holed->texture()->opaque());
    EXPECT_THAT(at(0, 0), isColor(kRed));
    EXPECT_THAT(at(150, 25), isColor(kBlue));

    // The texture is still opaque, but the node's alpha now demands blending, or the red would
    // cover the blue completely.
    opaque->alpha = 0.5;
    EXPECT_THAT(at(0, 0), isColor({128, 0, 127}, 3));
    EXPECT_THAT(at(150, -25), isColor(kRed));
}

TEST_F(Drawing, APictureThatCannotBeShownIsAGreyScreen) {
    // The limit is 2048 on a side: 2049 is refused here, and 2048 still gets a texture at the end
    // of the test.
    const auto tooWide = host::Bitmap::newWithSize(2049, 10).value();
    driver.host.documents.write("broken.png", "not a picture");
    const std::pair<ImageSource, const char*> cases[] = {
        {"missing.png", "ERROR: image could not be loaded: missing.png"},
        {host::documents("broken.png"), "ERROR: image could not be loaded: broken.png"},
        {tooWide, "ERROR: image bitmap larger than allowed: 2049x10"},
    };
    for (const auto& [source, error] : cases) {
        driver.host.log.expectError(error);
        root.detachChildren();
        // A reference made from a failed image must work as well. The pixel checked lies near the
        // lower left corner, so a small grey patch would not be enough.
        root.add<ImageRef>(*root.add<Image>(source));
        EXPECT_THAT(at(-239, 426), isColor(kMissingGrey)) << error;
    }
    EXPECT_TRUE(make<Image>(host::Bitmap::newWithSize(2048, 10).value())->texture());
}

TEST_F(Drawing, APackageReplacesTheAssetsOnlyInItsScope) {
    // Holds a green circle.png of 100 by 100 and refuses every other entry.
    struct OnePicture final : Archive {
        Result<std::string> readAll(const std::string& entry) override {
            if (entry != "circle.png")
                return failure("no such entry");
            return host::services().bitmaps.encode(halves(kGreen, kGreen), host::ImageFormat::png).value();
        }
    };
    // Made before the package and kept to the end, so that the last line can tell that the app's
    // own texture is used again and not the package's green one.
    const auto own = make<Image>("circle.png");
    {
        const AssetScope package(std::make_shared<OnePicture>());
        EXPECT_EQ(root.add<Image>("circle.png")->identifier, "image(zipfile,circle.png,100x100)");
        // The app has this picture, but inside the scope a missing entry is an error and is not
        // looked up among the app's assets.
        driver.host.log.expectError("could not be loaded: circle_shadow.png");
        EXPECT_FALSE(make<Image>("circle_shadow.png")->texture());
    }
    EXPECT_THAT(at(-49, -49), isColor(kGreen));
    EXPECT_EQ(make<Image>("circle.png")->texture(), own->texture());
}

TEST_F(Drawing, ACircleIsADiscOfExactlyItsColourAndAnOutlineIsHollow) {
    root.add<Rectangle>(screenSize(), kBlue);
    const auto disc = root.add<Circle>("disc", Size{100, 100}, rgb(0xBDDB31), CircleShadows{.shadow = true});
    root.add<CircleOutline>("ring", Size{100, 100}, kRed)->position.y = 200;
    root.add<CircleOutline>("plain", Size{100, 100}, std::nullopt)->position.y = -200;

    // A tolerance of 0: the tint must come out exactly. The point (-46, -46) is 65 from the
    // centre, outside the radius of 50, so only the background may show there.
    EXPECT_THAT(at(0, 0), isColor(rgb(0xBDDB31), 0));
    EXPECT_THAT(at(46, 0), isColor(rgb(0xBDDB31)));
    EXPECT_THAT(at(-46, -46), isColor(kBlue, 8));
    // Three units below the disc's edge the shadow must have darkened the blue.
    EXPECT_LT(at(0, 53).blue, 240);
    EXPECT_EQ(disc->children().at(0)->y(), 8.203125);
    EXPECT_THAT(at(0, 200), isColor(kBlue));
    EXPECT_THAT(at(43, 200), isColor(kRed));
    // This is the corner of the box around y -200, which a round outline would leave blue. Without
    // a colour the whole box is black.
    EXPECT_THAT(at(-49, -249), isColor(kBlack));
}

// As a package that lacks the app's pictures would make one.
class CircleWithoutPicture : public Circle {
public:
    // Asks for both shadows, so that the test can see that neither is added when the picture
    // fails. The error must name the identifier and not the file.
    CircleWithoutPicture()
        : Circle("no_disc.png", "member color", Size{40, 40}, kRed, {.shadow = true, .innershadow = true}) {}
};

TEST_F(Drawing, ACircleWithoutItsPictureOrAnOutlineWithoutColourIsARectangleThatTakesNoTouch) {
    driver.host.log.expectError("ERROR: image could not be loaded: member color");
    root.add<Rectangle>(screenSize(), kBlue);
    const std::pair<std::shared_ptr<Circle>, Color> cases[] = {
        {root.add<CircleWithoutPicture>(), kMissingGrey},
        {root.add<CircleOutline>("unseen", Size{40, 40}, std::nullopt, CircleShadows{.shadow = true}), kBlack},
    };
    // Moved down so that the two 40 by 40 boxes do not overlap.
    cases[1].first->position.y = 100;
    for (const auto& [circle, color] : cases) {
        SCOPED_TRACE(circle->identifier);
        circle->focus = noting("focus");
        circle->click = noting("click");
        circle->defocus = noting("defocus");
        driver.tap(*circle);
        // All three hooks are set and the tap hits the box, yet none is called.
        EXPECT_THAT(taken(), IsEmpty());
        EXPECT_THAT(circle->children(), IsEmpty());
        EXPECT_THAT(at(-20, circle->y() - 20), isColor(color));
        EXPECT_THAT(at(19, circle->y() + 19), isColor(color));
        EXPECT_THAT(at(20, circle->y()), isColor(kBlue));
    }
    EXPECT_EQ(driver.host.log.count("no_disc.png"), 0);
}

TEST_F(Drawing, ALabelTakesItsTextsSizeAndSquaresItsAlpha) {
    root.add<Rectangle>(screenSize(), kBlue);
    const auto label = root.add<Label>("", 200, host::defaultFont(), kRed);
    // An empty text is held as a single space, which draws nothing.
    EXPECT_EQ(label->identifier, "text( ,200)");
    EXPECT_THAT(at(0, 0), isColor(kBlue));

    label->settext("I");
    // The text is measured at twice its size, 400 for 200, and halved for the layout. The height
    // has another 100 in that doubled scale, so 50 units, and the baseline is halved likewise.
    const auto measured = host::measureText("I", host::defaultFont(), 400);
    EXPECT_EQ(label->width(), measured.width / 2.0);
    EXPECT_EQ(label->height(), (measured.height + 100) / 2.0);
    const double baseline = label->top() + label->baseline() / 2;
    EXPECT_THAT(at(0, baseline - 2), isColor(kRed));
    EXPECT_THAT(at(0, baseline + 2), isColor(kBlue));

    label->alpha = 0.5;
    // The blue keeps 1 - 0.5 * 0.5 = 0.75, which is 191, while the red comes in at 0.5, which is
    // 128.
    EXPECT_THAT(at(0, 0), isColor({128, 0, 191}));
}

TEST_F(Drawing, AProgramThatCannotBeBuiltSaysWhy) {
    driver.host.log.allowError("");
    const char* vertex = shaders::kSolid.vertex;
    const char* fragment = shaders::kSolid.fragment;
    // Each case gets one step further than the one before: compile the vertex shader, compile the
    // fragment shader, link, find the attributes, find the uniforms. The fourth has two wrong
    // names and must report the attribute, which is looked up first.
    const std::pair<ShaderSource, const char*> cases[] = {
        {{"nonsense", fragment}, "failed to load vertex shader"},
        {{vertex, "nonsense"}, "failed to load fragment shader"},
        {{vertex, shaders::kTextured.fragment}, "Failed to link the program"},
        {{vertex, fragment, {"a_none"}, {"u_none"}}, "Attribute not found: a_none"},
        {{vertex, fragment, {"a_position"}, {"u_none"}}, "Uniform not found: u_none"},
    };
    for (const auto& [source, message] : cases) {
        const auto program = Program::loadProgram(source);
        EXPECT_EQ(program ? "" : program.error(), message);
    }
}

TEST_F(Drawing, AMeshIsCutAtTenThousandTriangles) {
    driver.host.log.expectError("mesh larger than 10k triangles");
    const MeshDefinition meshes[] = {{std::vector<Triangle>(10000)}, {std::vector<Triangle>(10001)}};
    EXPECT_EQ(modelFromDef(meshes).meshes.at(1).numTriangles, 10000);
    // One line for two meshes: exactly 10000 triangles are accepted in silence, and only 10001 are
    // cut.
    EXPECT_EQ(driver.host.log.count("mesh larger"), 1);
}

TEST(Matrices, TurnClockwiseAboutXAndYAndCounterClockwiseAboutZ) {
    // Turns a unit direction by a quarter. Its w is 0, so a translation could not affect it. The
    // usual right-handed matrices would give z = 1 for rotateX and z = -1 for rotateY.
    const auto turned = [](auto rotate, glm::dvec4 axis) {
        Matrix matrix = identity();
        rotate(matrix, pi / 2);
        return matrix * axis;
    };
    EXPECT_DOUBLE_EQ(turned(rotateZ, {1, 0, 0, 0}).y, 1);
    EXPECT_DOUBLE_EQ(turned(rotateX, {0, 1, 0, 0}).z, -1);
    EXPECT_DOUBLE_EQ(turned(rotateY, {1, 0, 0, 0}).z, 1);
}

} // namespace
} // namespace vosa::scene
