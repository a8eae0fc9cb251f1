/*
 * Draws each scene twice, once in full and once with the shortcuts that leave out covered parts or
 * read a picture's nearest texels, and demands the same bytes from both. The first test also
 * compares the occlusion's counters before and after, to tell whether work was saved at all. Hooks
 * and steps run in both frames, so a scene whose hooks change something has to restore it in a
 * step. The last test goes without drawing and asks directly which pixels a quad covers.
 */
#include "host/fonts.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/scene_test.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <numbers>

namespace vosa::scene {
namespace {

using std::numbers::pi;

class Occluding : public SceneTest {
protected:
    // The first bitmap is the frame without shortcuts, the second the one with them.
    std::pair<host::Bitmap, host::Bitmap> bothWays() { return driver.framesWithoutAndWithShortcuts(); }

    // Both halves are opaque, so this picture can hide what lies beneath it. The next one has
    // alphas of 128 and 0 and must not.
    const host::Bitmap photo = halves({200, 40, 90, 255}, {30, 160, 220, 255});
    const host::Bitmap seeThrough = halves({200, 40, 90, 128}, {0, 0, 0, 0});
};

// A list's rows, a band with a picture and a line of text each, scrolled beneath a header and a footer.
void rowsBeneath(Node& root, double scrolled) {
    const auto list = root.add<Node>();
    list->position.y = scrolled;
    // With a step of 90.3 the rows' edges fall on different fractions of a pixel. Row 0 is centred
    // at -382, and rows 10 and 11 lie wholly below the screen's lower edge at 427 for the scrolls
    // used here.
    for (int row = 0; row < 12; ++row) {
        const auto band = list->add<Rectangle>(Size{480, 88}, kWhite);
        band->alpha = 0.35;
        band->position.y = -427 + 45 + row * 90.3;
        band->add<Label>("Item number " + std::to_string(row), 24, host::defaultFont(), kWhite)->position.x = -60;
        band->add<Rectangle>(Size{46, 46}, kGreen)->position.x = 200;
    }
}

TEST_F(Occluding, LeavesOutOnlyWhatOpaqueNodesDrawnLaterPaintOver) {
    struct Case {
        const char* name;
        void (*build)(Node& root, const host::Bitmap& photo, const host::Bitmap& seeThrough);
        // False means that neither of the counters may rise for the scene.
        bool savesWork = true;
    };
    const Case cases[] = {
        {"rows beneath a header and a footer",
         [](Node& root, const host::Bitmap& photo, const host::Bitmap&) {
             root.add<Image>(photo)->setScale(8.54);
             rowsBeneath(root, 17.4);
             root.add<Rectangle>(Size{480, 120}, kBlue)->position.y = -427 + 60;
             // Spans 336.75 to 427.25, so its upper edge runs through a row of pixels, and its
             // lower edge lies just past the screen's.
             root.add<Rectangle>(Size{480, 90.5}, kRed)->position.y = 427 - 45;
         }},
        {"a cover at fractions of a pixel, scaled",
         [](Node& root, const host::Bitmap& photo, const host::Bitmap&) {
             root.add<Rectangle>(Size{300, 300}, kGreen);
             // Scaled by 1.37 the cover is about 137.4 wide and reaches from -58.34 to 79.08, so
             // that its edges fall between pixels.
             const auto cover = root.add<Rectangle>(Size{100.3, 77.7}, kRed);
             cover->moveTo(10.37, -3.61);
             cover->setScale(1.37);
             const auto picture = root.add<Image>(photo);
             picture->moveTo(12.1, -2.3);
             picture->setScale(2.2);
         }},
        {"pictures drawn texel for pixel, upright, mirrored and beneath a cover",
         [](Node& root, const host::Bitmap& photo, const host::Bitmap& seeThrough) {
             root.add<Image>("main_bg.jpg");
             root.add<Image>(seeThrough)->moveTo(-100, 0);
             const auto mirrored = root.add<ImageMirror>(photo);
             mirrored->moveTo(100, 37);
             // Half a pixel to the side, this picture no longer puts one texel on each pixel,
             // unlike an unscaled one at a whole position.
             root.add<Image>("circle.png")->moveTo(0.5, 200);
             root.add<Rectangle>(Size{480, 100}, kBlue)->position.y = 390;
         }},
        {"covers that do not hide",
         [](Node& root, const host::Bitmap&, const host::Bitmap& seeThrough) {
             // Rows 10 and 11 are off the screen here, yet the counters must stand still: what
             // lies outside the screen does not count as saved.
             rowsBeneath(root, 0);
             root.add<Rectangle>(Size{480, 200}, kRed)->alpha = 0.99;    // translucent
             root.add<Rectangle>(Size{480, 200}, kBlue)->rotate.z = 0.3; // turned
             root.add<Rectangle>(Size{480, 854}, kGreen)->visible = false;
             const auto back = root.add<Rectangle>(Size{480, 300}, kGreen);
             back->rotate.y = pi; // shows its back, which is not drawn
             root.add<Image>(seeThrough)->setScale(4.8);
             const auto faded = root.add<Node>();
             // The child is opaque by itself, and only its parent's alpha makes it translucent, so
             // a cover has to be judged by the alpha of the whole branch.
             faded->alpha = 0.5;
             faded->add<Rectangle>(Size{480, 854}, kWhite);
         },
         false},
        {"a cover that a hook changes before it is drawn",
         [](Node& root, const host::Bitmap&, const host::Bitmap&) {
             rowsBeneath(root, 30);
             const auto cover = root.add<Rectangle>(Size{480, 400}, kRed);
             // The alpha is 1 until just before the cover is drawn, so whatever is decided ahead
             // of this hook would take it for opaque. A plain pointer is captured, because a
             // shared one would make the node own itself.
             cover->preDraw = [cover = cover.get()] { cover->alpha = 0.4; };
         },
         false},
        {"a cover past a hidden node with a draw hook, which runs none",
         [](Node& root, const host::Bitmap&, const host::Bitmap&) {
             rowsBeneath(root, 17.4);
             const auto hidden = root.add<Node>();
             // This hook must not run, as its node is hidden. A hidden node's hook is therefore no
             // reason to distrust the cover that follows.
             hidden->preDraw = [] { glEnable(GL_SCISSOR_TEST); };
             hidden->visible = false;
             root.add<Rectangle>(Size{480, 120}, kBlue)->position.y = -427 + 60;
         }},
        {"a cover seen from its back on purpose, and one a quarter turned",
         [](Node& root, const host::Bitmap& photo, const host::Bitmap&) {
             rowsBeneath(root, -40);
             const auto back = root.add<Rectangle>(Size{480, 300}, kGreen);
             back->rotate.y = pi;
             back->drawBackside = true;
             const auto turned = root.add<Image>(photo);
             // After a quarter turn the edges are upright again, but only nearly so in floating
             // point, because the cosine of pi / 2 does not come out as exactly zero.
             turned->rotate.z = pi / 2;
             turned->setScale(2.5);
         }},
        {"covers beneath a layer of the screen's own camera, and in reverse order",
         [](Node& root, const host::Bitmap& photo, const host::Bitmap&) {
             const auto reversed = root.add<Node>();
             // The child added first is drawn last, so the red square of 200 hides the blue one of
             // 100. In the usual order the blue would stay in sight.
             reversed->reverseDrawOrder = true;
             reversed->add<Rectangle>(Size{200, 200}, kRed);
             reversed->add<Rectangle>(Size{100, 100}, kBlue);
             const auto deeper = root.add<Node>();
             deeper->position.z = -200;
             deeper->add<Image>(photo)->setScale(3);
             deeper->add<Rectangle>(Size{480, 100}, kGreen)->position.y = 120;
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        root.detachChildren();
        each.build(root, photo, seeThrough);
        // Has to be a copy: the scene goes on counting, and a reference would change along with
        // the later value.
        const Occlusion::Saved before = Scene::instance().occlusion().saved();
        const auto [whole, leftOut] = bothWays();
        // No tolerance is given, so a single pixel that differs by one step fails the case.
        EXPECT_TRUE(std::ranges::equal(whole.bytes(), leftOut.bytes()));
        const Occlusion::Saved& after = Scene::instance().occlusion().saved();
        EXPECT_EQ(after.covered + after.cut > before.covered + before.cut, each.savesWork);
    }
}

// Columns of black and white, one texel wide.
host::Bitmap stripes(PixelSize size) {
    auto bitmap = host::Bitmap::newWithSize(size.width, size.height).value();
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            bitmap.setPixel(x, y, x % 2 == 0 ? host::Rgba{255, 255, 255, 255} : host::Rgba{0, 0, 0, 255});
    }
    return bitmap;
}

// A hook that runs while the scene draws may change any node still to be drawn, or the GL state, so the shortcuts may
// count on nothing that a hook can change before it is drawn. Each scene's steps put back what its hooks change, so
// that both frames begin alike.
TEST_F(Occluding, CountOnNothingThatAHookMayChangeBeforeItIsDrawn) {
    constexpr double kTopBand = -427 + 100; // of a band 200 high at the top of the screen
    struct Case {
        const char* name;
        void (*build)(Node& root, const host::Bitmap& photo);
    };
    const Case cases[] = {
        {"the scissor test turned on after a cut",
         [](Node& root, const host::Bitmap&) {
             // The band spans -427 to -227 and hides the top of the green background, which can
             // therefore be cut there.
             root.add<Rectangle>(Size{480, 200}, kRed)->position.y = kTopBand;
             root.add<Node>()->preDraw = [] { glEnable(GL_SCISSOR_TEST); };
             // Covers the whole screen and is translucent, so a clipping box left over from the
             // cut would show as a missing part of the blue. The node after it turns the test off
             // again for the next frame.
             root.add<Rectangle>(Size{480, 854}, kBlue)->alpha = 0.5;
             root.add<Node>()->preDraw = [] { glDisable(GL_SCISSOR_TEST); };
         }},
        {"an earlier sibling's hook moves a later cover",
         [](Node& root, const host::Bitmap&) {
             const auto hook = root.add<Node>();
             Node* cover = root.add<Rectangle>(Size{480, 200}, kRed).get();
             // The step puts the cover at the top before the drawing, and the hook moves it down
             // to 100 to 300 during it. Green left out at the top on the cover's account would
             // then be missing.
             hook->step = [cover] { cover->position.y = kTopBand; };
             hook->preDraw = [cover] { cover->position.y = 200; };
         }},
        {"an earlier sibling's hook fades a later cover",
         [](Node& root, const host::Bitmap&) {
             const auto hook = root.add<Node>();
             Node* cover = root.add<Rectangle>(Size{480, 200}, kRed).get();
             cover->position.y = kTopBand;
             hook->step = [cover] { cover->alpha = 1; };
             // Here the change comes through postUpdate, which has to be distrusted just like
             // preDraw.
             hook->postUpdate = [cover] { cover->alpha = 0.5; };
         }},
        {"an earlier sibling's hook hides a later cover",
         [](Node& root, const host::Bitmap&) {
             const auto hook = root.add<Node>();
             Node* cover = root.add<Rectangle>(Size{480, 200}, kRed).get();
             cover->position.y = kTopBand;
             hook->step = [cover] { cover->visible = true; };
             hook->preDraw = [cover] { cover->visible = false; };
         }},
        {"a grandchild's hook moves a later picture",
         [](Node& root, const host::Bitmap& photo) {
             // The hook sits two levels down, so it does not help to look at the siblings alone.
             const auto inner = root.add<Node>()->add<Node>();
             Node* picture = root.add<Image>(photo).get();
             picture->setScale(4.8);
             inner->step = [picture] { picture->position.y = -427 + 240; };
             inner->preDraw = [picture] { picture->position.y = 200; };
         }},
        {"a row's hook moves its list's header",
         [](Node& root, const host::Bitmap&) {
             const auto list = root.add<Node>();
             const auto row = list->add<Rectangle>(Size{480, 300}, kWhite);
             Node* header = list->add<Rectangle>(Size{480, 100}, kBlue).get();
             // The header starts on the row's upper third, from -150 to -50. The row's postDraw
             // moves it away when the row is already drawn, too late to fill in a part that was
             // left out.
             row->step = [header] { header->position.y = -100; };
             row->postDraw = [header] { header->position.y = -350; };
         }},
        {"a hook takes a later child out of the list",
         [](Node& root, const host::Bitmap&) {
             const auto hook = root.add<Node>();
             const auto taken = root.add<Rectangle>(Size{100, 100}, kRed);
             root.add<Rectangle>(Size{480, 200}, kBlue);
             // The children are the green background, the hook, the red square and the blue one,
             // so the red square's place is 4 - 2 = 2.
             const std::size_t place = root.children().size() - 2;
             // Puts the red square back if the last frame took it out. The hook's own pointer
             // keeps the square alive in between.
             hook->step = [&root, taken, place] {
                 if (!std::ranges::count(root.children(), taken))
                     root.addAt(place, taken);
             };
             // While the scene is being drawn the blue square slips from place 3 to 2, so anything
             // remembered by a child's place would now belong to another node.
             hook->preDraw = [&root, place] { root.detachAt(place); };
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        root.detachChildren();
        root.add<Rectangle>(Size{480, 854}, kGreen);
        each.build(root, photo);
        const auto [whole, leftOut] = bothWays();
        EXPECT_TRUE(std::ranges::equal(whole.bytes(), leftOut.bytes()));
    }
}

TEST_F(Occluding, ReadsTheNearestTexelsOnlyOfAPictureThatPutsATexelOnEachPixel) {
    struct Case {
        const char* name;
        Point scale;
        double turn;
    };
    // Scaled by 0.5 and 2, the picture of 100 by 50 becomes 50 by 100. After a quarter turn it
    // again fills 100 by 50 on the screen, but two texels share a pixel one way and one texel
    // spans two pixels the other way. Comparing sizes on the screen with the bitmap's is therefore
    // not enough.
    const Case cases[] = {
        {"upright", {1, 1}, 0},
        {"a quarter turned", {1, 1}, pi / 2},
        {"a quarter turned and scaled to the picture's other sides", {0.5, 2}, pi / 2},
        {"upright and scaled to the picture's other sides", {0.5, 2}, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        root.detachChildren();
        const auto picture = root.add<Image>(stripes({100, 50}));
        picture->scale.x = each.scale.x;
        picture->scale.y = each.scale.y;
        picture->rotate.z = each.turn;
        const auto [whole, nearest] = bothWays();
        EXPECT_TRUE(std::ranges::equal(whole.bytes(), nearest.bytes()));
    }
}

TEST(Covers, AreTheWholePixelsInsideAnUprightQuadThatShowsItsFront) {
    const PixelBox window{0, 0, 480, 854};
    // From the unit quad to clip space: a box in window pixels, seen from the side that the scene draws.
    const auto quad = [&](double left, double bottom, double right, double top, bool front = false) {
        Matrix matrix = identity();
        // The unit quad reaches from -1 to 1. For 10 to 110 the middle is 120 / 480 - 1 = -0.75
        // and the half width 100 / 480, or about 0.208, which gives -0.958 to -0.542 and so the
        // same pixels again. The sign of the height decides which side is seen.
        translate(matrix, (left + right) / 480 - 1, (bottom + top) / 854 - 1, 0);
        scale(matrix, (right - left) / 480, (front ? 1 : -1) * (top - bottom) / 854, 1);
        return QuadCorners(matrix);
    };
    EXPECT_EQ(Occlusion::coveredBy(quad(10, 20, 110, 220), false, window), (PixelBox{10, 20, 110, 220}));
    // A pixel counts if its centre lies inside. Column 10 has its centre at 10.5, right on the
    // edge, and is left out, as is column 110. Row 20, with its centre at 20.5, is in although the
    // quad begins at 20.2, and so is row 219.
    EXPECT_EQ(Occlusion::coveredBy(quad(10.5, 20.2, 110.5, 219.9), false, window), (PixelBox{11, 20, 110, 220}));
    EXPECT_EQ(Occlusion::coveredBy(quad(-50, -50, 600, 900), false, window), window);
    EXPECT_EQ(Occlusion::coveredBy(quad(10, 20, 110, 220, true), false, window), std::nullopt);
    EXPECT_EQ(Occlusion::coveredBy(quad(10, 20, 110, 220, true), true, window), (PixelBox{10, 20, 110, 220}));
    // No pixel centre lies between 10.6 and 10.9, so nothing is covered.
    EXPECT_EQ(Occlusion::coveredBy(quad(10.6, 20, 10.9, 220), false, window), std::nullopt);
    EXPECT_TRUE(quad(500, 20, 600, 220).outsideClipSpace());
    // Ten columns still lie inside the window's 480, and that is enough to keep the quad.
    EXPECT_FALSE(quad(470, 20, 600, 220).outsideClipSpace());
}

} // namespace
} // namespace vosa::scene
