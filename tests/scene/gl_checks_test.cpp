/*
 * Checks that the drawing code reads OpenGL's error flag at the start of its steps, so that an
 * error left by earlier work is logged under the first label of the step that finds it. OpenGL
 * keeps the error until it is read, and reading clears it. Each case plants one error, then makes,
 * unloads or draws a node, and expects exactly one error line.
 */
#include "scene/circle.h"
#include "scene/fbo_ref.h"
#include "scene/gl/glib.h"
#include "scene/image_ref.h"
#include "scene/label.h"
#include "scene/masked_fbo_object.h"
#include "scene/scene_test.h"

namespace vosa::scene {
namespace {

using GlChecks = SceneTest;

constexpr const char* kPrefix = "Error: 1280, message: ";

// Leaves an invalid-enum error for whoever reads the flag next.
void spoil() {
    glEnable(0);
}

// Keeps whole lines, so a second report or a wrong label shows up in the comparison.
std::vector<std::string> glErrorLines(const test::TestLog& log) {
    std::vector<std::string> found;
    for (const std::string& line : log.lines()) {
        if (line.starts_with("Error: "))
            found.push_back(line);
    }
    return found;
}

// Each step is taken with an error pending from before it.
TEST_F(GlChecks, AnErrorLeftBeforeAStepIsLoggedOnceUnderItsFirstLabel) {
    driver.host.log.allowError(kPrefix);
    // Made before any error is planted: making them inside a case would read the flag under their
    // own labels instead of that of the node under test.
    const auto picture = make<Image>(halves(kRed, kBlue));
    const auto source = make<FboObject>("source", Size{20, 20});
    const auto made = [](auto makeOne) {
        return [makeOne] {
            spoil();
            makeOne();
        };
    };
    // Drawn once, with the hook that runs just before the node paints leaving the error.
    const auto drawn = [this](auto makeOne, DrawHook Node::*hook) {
        return [this, makeOne, hook] {
            // The node is made before its hook can run, so its constructor finds no error and only
            // the drawing does. The frame after the removal runs without the node, and a further
            // report there would be a second line.
            const std::shared_ptr<Node> node = makeOne();
            (*node).*hook = spoil;
            root.add(node);
            driver.frame();
            node->removeSelf();
            driver.frame();
        };
    };
    const auto layer = [] { return make<FboObject>("layer", Size{10, 10}); };
    const auto masked = [&] { return make<MaskedFboObject>("masked", Size{10, 10}, picture->texture()); };

    const std::pair<const char*, std::function<void()>> cases[] = {
        {"rectangle 0", made([] {
             make<Rectangle>(Size{10, 10}, kRed);
         })},
        {"image 1", made([] { make<Image>(halves(kRed, kBlue)); })},
        {"image 1", made([] { make<ImageMirror>(halves(kRed, kBlue)); })},
        {"image 1", made([] {
             make<Circle>("dot", Size{10, 10}, kRed, CircleShadows{.shadow = true});
         })},
        {"image_ref 1", made([&] { make<ImageRef>(*picture); })},
        {"image_copy 0", made([&] { make<ImageCopy>(*picture); })},
        {"fbo_object 1", made(layer)},
        {"masked fbo_object 1", made(masked)},
        {"masked fbo_object 1", made([] {
             make<MaskedFboObject>("masked", Size{10, 10}, "circle_shadow.png");
         })},
        {"image_ref 1", made([&] { make<FboRef>(*source); })},
        {"text 1", made([] { make<Label>("Tere", 20, host::defaultFont()); })},
        {"fbo_object texture",
         [&] {
             // The layer is complete before the error is planted, so it is the unloading that
             // meets it.
             const auto one = layer();
             spoil();
             one->unload();
         }},
        {"image_ref 1/1", drawn([&] { return make<ImageRef>(*picture); }, &Node::preDraw)},
        {"fbo_object predraw", drawn(layer, &Node::postUpdate)},
        {"fbo_object predraw", drawn(masked, &Node::postUpdate)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [label, act] = cases[i];
        SCOPED_TRACE(fmt::format("case {}: {}", i, label));
        // Cleared for each case, as the lines are counted from here and the earlier cases have
        // left theirs.
        driver.host.log.clear();
        act();
        EXPECT_THAT(glErrorLines(driver.host.log), ElementsAre(kPrefix + std::string(label)));
    }
}

} // namespace
} // namespace vosa::scene
