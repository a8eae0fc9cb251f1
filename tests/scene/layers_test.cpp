/*
 * Draws layers, which are parts of a scene rendered into a texture first, and judges them mostly
 * by the colour of single pixels. Points given to at() count from the middle of the screen with y
 * growing downwards, so a layer of 200 by 100 at (100, 0) fills x from 0 to 199 and y from -50 to
 * 49. Hooks made by noting() leave a word in a trace that the whole test shares, and taken() hands
 * it over and empties it. Later fixtures look at views shrunk from a layer's texture and at layers
 * cut out by a mask.
 */
#include "scene/circle.h"
#include "scene/fbo_ref.h"
#include "scene/gl/glib.h"
#include "scene/image.h"
#include "scene/masked_fbo_object.h"
#include "scene/scene_test.h"

namespace vosa::scene {
namespace {

// A layer of 200 by 100, right of the centre, whose content is red over blue and sticks out at the sides.
class Layers : public SceneTest {
protected:
    Layers() {
        layer->moveTo(100, 0);
        content->resize(260, 100);
        // This first render comes before a test hangs its hooks on the content, so it leaves
        // nothing in the trace.
        layer->updateFbo();
    }

    // Members are initialised in this order and before the constructor's body, so the layer exists
    // when the content is added to it. Holding both here also keeps them alive after a test takes
    // them out of the tree.
    std::shared_ptr<FboObject> layer = root.add<FboObject>("layer", Size{200, 100});
    std::shared_ptr<Image> content = layer->add<Image>(halves(kRed, kBlue));
};

TEST_F(Layers, ShowTheirContentUprightClippedAndFadedAsAWhole) {
    EXPECT_THAT(at(0, -50), isColor(kRed));
    EXPECT_THAT(at(199, 49), isColor(kBlue));
    EXPECT_THAT(at(-1, -25), isColor(kBlack));

    // Children are placed from the layer's middle: (50, -25) is (150, -25) on the screen, and the
    // square's 20 pixels begin at x = 140.
    layer->add<Rectangle>(Size{20, 20}, kGreen)->moveTo(50, -25);
    layer->alpha = 0.5;
    // Pure green at half strength means that the square hid the red before the fading. Fading node
    // by node would let red through here.
    EXPECT_THAT(at(150, -25), isColor({0, 128, 0}));
    EXPECT_THAT(at(139, -25), isColor({128, 0, 0}));
}

// While something changes in every frame.
TEST_F(Layers, RenderOnlyAsOftenAsTheyAreAllowed) {
    content->preDraw = noting("render");
    layer->updateInterval = 500ms;
    layer->visible = false;
    const auto mover = root.add<Rectangle>(Size{10, 10}, kGreen);
    mover->anim.animate({to(mover->position.x, 100)}, {.time = 1200ms});
    driver.pass(1200ms);
    // With 500 ms between them, 1200 ms has room for three renders, such as at 0, 500 and 1000,
    // and being hidden does not stop them.
    EXPECT_EQ(taken().size(), 3u);

    layer->visible = true;
    layer->renderAndFreeze();
    // With the content gone a new render would lose the red, so the colour checked below shows
    // that updateFbo left the frozen texture alone.
    content->removeSelf();
    layer->updateFbo();
    driver.pass(1200ms);
    EXPECT_EQ(taken().size(), 1u);
    EXPECT_THAT(at(100, -25), isColor(kRed));
}

// Frames go on for a while after a change, but those that nothing asks for are not drawn, and a layer renders again
// only for a change: at once, or, if it may render only now and then, when it may.
TEST_F(Layers, RenderAgainOnlyForAChange) {
    content->preDraw = noting("render");
    const auto slow = root.add<FboObject>("slow", Size{100, 100});
    slow->updateInterval = 500ms;
    slow->add<Rectangle>(Size{100, 100}, kGreen)->preDraw = noting("slow render");
    slow->moveTo(-100, 0);
    driver.settle();
    taken();

    const int frames = driver.frameCount();
    driver.pass(300ms);
    content->moveTo(20, 0);
    host::requestRepaint();
    driver.pass(1s);
    // The order is left open, since the slow layer may first have to wait out its interval.
    EXPECT_THAT(taken(), testing::UnorderedElementsAre("render", "slow render"));
    // At 16 ms a frame, the 1.3 seconds make about 80 frames, so the single renders above are not
    // for want of frames.
    EXPECT_GT(driver.frameCount(), frames + 30);
    EXPECT_THAT(at(110, -25), isColor(kRed));
}

TEST_F(Layers, ABypassDrawsInPlaceAndUnclippedUntilItEnds) {
    layer->alpha = 0.5;
    layer->bypassFbo(true);
    driver.tap(centre);
    // The content is 260 wide around x = 100 and so begins at -30, which the layer's edge at 0
    // would cut off. The layer's alpha still applies during the bypass.
    EXPECT_THAT(at(-30, -50), isColor({128, 0, 0}));
    EXPECT_THAT(at(-31, -50), isColor(kBlack));
    EXPECT_THAT(at(-30, -51), isColor(kBlack));

    layer->bypassFbo(false);
    layer->updateFbo();
    EXPECT_THAT(at(-1, -50), isColor(kBlack));
    EXPECT_THAT(at(0, -50), isColor({128, 0, 0}));
}

TEST_F(Layers, NestedOnesLookTheSameWhicheverIsBypassed) {
    const auto inner = make<FboObject>("inner", Size{40, 60});
    // On the screen the inner layer spans x from 30 to 69 and y from -30 to 29. The square fills
    // its lower right corner, from (50, 10) to (69, 29), where being off by a single pixel shows.
    inner->add<Rectangle>(Size{20, 20}, kGreen)->moveTo(10, 20);
    layer->add(inner)->moveTo(-50, 0);

    // Each step changes one layer and leaves the other as it was, so the six steps pass through
    // all four combinations of the two bypasses, and reach two of them from different sides.
    for (const auto& [toggled, bypass] :
         {std::pair{inner, false}, {inner, true}, {layer, true}, {inner, false}, {inner, true}, {layer, false}}) {
        SCOPED_TRACE(fmt::format("{} {}", toggled->identifier, bypass));
        toggled->bypassFbo(bypass);
        driver.pass(50ms);
        EXPECT_THAT(at(50, 10), isColor(kGreen));
        EXPECT_THAT(at(69, 29), isColor(kGreen));
        EXPECT_THAT(at(69, 30), isColor(kBlue));
        EXPECT_THAT(at(70, 29), isColor(kBlue));
    }
}

TEST_F(Layers, ContentThatMovesOutIsSeenThroughTheScenesCamera) {
    // The fixture's pointer keeps the content alive between its two parents. Under the root it is
    // centred on x = 0 and begins at -130.
    layer->objectContainer().detachChildren();
    root.add(content);
    EXPECT_THAT(at(-130, -50), isColor(kRed));
    EXPECT_THAT(at(-130, -51), isColor(kBlack));
}

TEST_F(Layers, ATouchHandlerMayRenderTheLayerThatItIsIn) {
    const auto button = layer->add<Focusable>("button", Size{20, 20});
    button->click = [this] {
        layer->add<Rectangle>(Size{20, 20}, kGreen);
        layer->renderAndFreeze();
    };
    layer->alpha = 0.5;
    // A tap must not reach a button in an inactive layer. Had the handler run, renderAndFreeze
    // would have left the updates disabled.
    layer->active = false;
    driver.tap(*button);
    EXPECT_FALSE(layer->fboUpdatesDisabled);

    layer->active = true;
    driver.tap(*button);
    EXPECT_THAT(at(100, 0), isColor({0, 128, 0}));
}

TEST_F(Layers, SurviveAnotherCallsGlErrorAndTheirContentsException) {
    driver.host.log.expectError("Error: 1280, message: fbo_object predraw");
    // Zero is no capability that glEnable knows, so GL records GL_INVALID_ENUM, which is 1280. The
    // layer has to report the error and still draw.
    layer->postUpdate = [] { glEnable(0); };
    EXPECT_THAT(at(100, -25), isColor(kRed));
    layer->postUpdate = nullptr;

    content->preDraw = [] { throw std::runtime_error("broken"); };
    EXPECT_THROW(layer->updateFbo(), std::runtime_error);
    // The hook has to go before the next picture is taken, or it would throw again there.
    content->preDraw = nullptr;
    // The exception left updateFbo half way, so this makes sure that the size in force is the
    // screen's and not the layer's 200 by 100.
    EXPECT_EQ(screenSize(), (Size{480, 854}));
    EXPECT_THAT(at(100, -25), isColor(kRed));
}

TEST_F(Layers, NoViewOutlivesTheTextureAndOnlyTheNewestIsTold) {
    const auto older = root.add<FboRef>(*layer);
    const auto newer = root.add<FboRef>(*layer);
    older->position.y = -200;
    newer->position.y = 200;
    older->objkilled = noting("older");
    newer->objkilled = noting("newer");
    EXPECT_THAT(at(0, -225), isColor(kRed));
    EXPECT_THAT(at(0, 225), isColor(kBlue));

    // The fixture still holds the layer, so it is leaving the tree, and not the layer's
    // destruction, that ends both views.
    layer->removeSelf();
    driver.frame();
    EXPECT_THAT(trace, ElementsAre("newer"));
    EXPECT_THAT(at(0, -225), isColor(kBlack));
    EXPECT_THAT(at(0, 225), isColor(kBlack));
}

// A face-sized layer of white with three upright black strokes, as thin as a letter's at that size.
class ShrunkLayers : public SceneTest {
protected:
    static constexpr double kSide = 325;
    static constexpr double kStroke = 4;
    static constexpr std::array kStrokes{-110.0, 0.0, 110.0};

    static std::shared_ptr<FboObject> striped(bool smoothed) {
        const auto layer = make<FboObject>("face", Size{kSide, kSide});
        layer->add<Rectangle>(Size{kSide, kSide}, kWhite);
        for (const double x : kStrokes)
            layer->add<Rectangle>(Size{kStroke, kSide}, kBlack)->moveTo(x, 0);
        if (smoothed)
            layer->smoothWhenShrunk();
        // The layer stands outside the root, so no frame renders it for us. The smoothing is
        // chosen before this render.
        layer->renderAndFreeze();
        return layer;
    }

    // How dark each pixel is, across the middle of a view of the layer that is so many pixels wide.
    std::vector<int> darknessAcross(FboObject& layer, double pixels) {
        const auto view = root.add<FboRef>(layer);
        view->setScale(pixels / kSide);
        driver.frame();
        std::vector<int> darkness;
        // Samples are taken at pixel centres. For 22 pixels x runs from -11 to 11, which gives 23
        // values, and the last lies just right of the view, on the black background.
        for (int x = -static_cast<int>(pixels / 2); x <= static_cast<int>(pixels / 2); ++x)
            darkness.push_back(255 - driver.pixel(centre + Point{x + 0.5, 0.5}).red);
        view->removeSelf();
        return darkness;
    }
};

// At 22 pixels a stroke is a quarter of a pixel wide. Each keeps about that share of ink, and the white between them
// stays white, where reading the layer's texture itself would drop some strokes and blacken others.
TEST_F(ShrunkLayers, KeepEveryStrokeAndTheGapsBetween) {
    const auto layer = striped(true);
    constexpr double kPixels = 22;
    const std::vector<int> darkness = darknessAcross(*layer, kPixels);
    const double scale = kPixels / kSide;
    const double half = kPixels / 2;
    // At 22 pixels this is 4 * 22 / 325 * 255, or about 69, so a stroke's ink must lie between
    // about 35 and 138.
    const double fair = kStroke * scale * 255;
    // Turns a place in the layer into an index of darkness: -110 gives 3, 0 gives 11 and 110 gives
    // 18.
    const auto pixelAt = [&](double x) { return static_cast<std::size_t>(std::floor(x * scale + half)); };
    for (std::size_t stroke = 0; stroke < kStrokes.size(); ++stroke) {
        const double from = stroke == 0 ? -kSide / 2 : (kStrokes[stroke - 1] + kStrokes[stroke]) / 2;
        const double to = stroke + 1 == kStrokes.size() ? kSide / 2 : (kStrokes[stroke] + kStrokes[stroke + 1]) / 2;
        // Ink is summed up to the midpoints between strokes, because a stroke may be spread over
        // neighbours: the middle one straddles pixels 10 and 11. The ranges are 0 to 6, 7 to 13
        // and 14 to 21, which leaves out the background at 22.
        int ink = 0;
        for (std::size_t x = pixelAt(from); x < pixelAt(to) && x < darkness.size(); ++x)
            ink += darkness[x];
        EXPECT_GT(ink, fair / 2) << "stroke " << stroke << " in " << testing::PrintToString(darkness);
        EXPECT_LT(ink, fair * 2) << "stroke " << stroke << " in " << testing::PrintToString(darkness);
        if (stroke > 0) {
            EXPECT_LT(darkness[pixelAt(from)], 16) << "between strokes " << stroke - 1 << " and " << stroke;
        }
    }
}

// Shrunk by less than half, a smoothed layer shows exactly what any other does.
TEST_F(ShrunkLayers, LookAsTheyDidWhereLinearFilteringSuffices) {
    const auto plain = striped(false);
    const auto smoothed = striped(true);
    // The narrowest, 163 of 325, is just above one half.
    for (const double pixels : {325.0, 200.0, 163.0})
        EXPECT_EQ(darknessAcross(*smoothed, pixels), darknessAcross(*plain, pixels)) << pixels << " pixels";
}

using Masks = SceneTest;

TEST_F(Masks, ALayerLinesUpAndAPictureAppliesUpsideDown) {
    const auto picture = make<Image>(halves(kWhite, {0, 0, 0, 89}));
    const auto layer = make<FboObject>("mask", Size{100, 100});
    layer->add(picture);
    layer->updateFbo();

    // The mask is stretched over the masked layer, since x = 90 lies beyond the 50 that half the
    // mask's own width would reach. Its alpha of 89 lets through 89 of the red's 255.
    for (const auto& [mask, clearSide] : {std::pair{layer->texture(), -25}, {picture->texture(), 25}}) {
        root.detachChildren();
        const auto masked = root.add<MaskedFboObject>("masked", Size{200, 200}, mask);
        masked->add<Rectangle>(screenSize(), kRed);
        masked->updateFbo();
        EXPECT_THAT(at(90, clearSide), isColor(kRed));
        EXPECT_THAT(at(90, -clearSide), isColor({89, 0, 0}));
    }
}

TEST_F(Masks, AMissingOneGivesAGreyLayerThatTakesEveryCall) {
    driver.host.log.expectError("ERROR: fbo mask could not be loaded: ");
    const auto masked = root.add<MaskedFboObject>("masked", Size{20, 20}, "missing.png");
    masked->add<Rectangle>(screenSize(), kRed);
    masked->renderAndFreeze();
    EXPECT_THAT(at(0, 0), isColor(kMissingGrey));
    EXPECT_THAT(at(200, 400), isColor(kMissingGrey));
}

// Views are made of plain layers, and a masked one tells nobody of its end.
TEST_F(Masks, TellNobodyWhenTheyGo) {
    const auto mask = make<FboObject>("mask", Size{20, 20});
    const auto masked = root.add<MaskedFboObject>("masked", Size{20, 20}, mask->texture());
    masked->objkilled = noting("masked");
    masked->removeSelf();
    driver.frame();
    // The local pointer keeps the object alive, so its texture can still be asked for after the
    // removal.
    EXPECT_EQ(masked->texture(), nullptr);
    EXPECT_TRUE(trace.empty());
}

// The masked layer's matrix is made for the screen and then used in the smaller face, which undoes most of the 1.45.
TEST_F(Masks, APhotoFaceComesOutRound) {
    const auto mask = make<FboObject>("picturemask");
    mask->add<Circle>("mask", Size{300, 300}, kWhite);
    mask->updateFbo();

    const auto face = make<FboObject>("face", Size{325, 325});
    const auto masked =
        face->add<Focusable>("user", Size{300, 300})->add<MaskedFboObject>("photo", screenSize(), mask->texture());
    masked->setScale(1.45);
    const auto photo = masked->add<Image>(halves(kRed, kBlue, 600));
    masked->renderAndFreeze();
    // The masked layer is frozen by now, so the face is drawn from its texture and no longer needs
    // the photo.
    photo->removeSelf();
    face->renderAndFreeze();
    root.add<FboRef>(*face);

    // The mask's radius is 150, and at a full 1.45 it would be 217.5, which would colour the outer
    // points too. The diagonals are 0.99 long, so 152 becomes 150.5 there, still outside. No
    // direction has y = 0, where red meets blue.
    for (const Point radius : {Point{0, -1}, {0.7, -0.7}, {-0.99, -0.1}, {0, 1}, {-0.7, 0.7}}) {
        EXPECT_THAT(at(radius.x * 143, radius.y * 143), isColor(radius.y < 0 ? kRed : kBlue));
        EXPECT_THAT(at(radius.x * 152, radius.y * 152), isColor(kBlack));
    }
}

} // namespace
} // namespace vosa::scene
