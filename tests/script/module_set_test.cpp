/*
 * Checks the Lua modules for nodes, containers, labels and particles against what a package relies
 * on: default arguments, readable fields, and functions that a script puts on a node in place of
 * the host's. A script prints values under a short tag while `new` runs or from a hook such as
 * `step` or `postDraw`, and the test looks for those lines with `expectLines`. What cannot be
 * printed is read from the drawn picture, at one point with `pixel` or over an area with
 * `pixelsLike`. Hooks need frames, so tests that depend on them draw before they read the log.
 */
#include "script/script_test.h"

namespace vosa::script {
namespace {

constexpr host::Rgba kBlue{0, 0, 255};

// How many pixels of the rectangle, measured from the screen's centre, are nearly the colour.
int pixelsLike(const host::Bitmap& picture, Point from, Point to, host::Rgba color) {
    int count = 0;
    // The rectangle includes `from` and excludes `to`, so neighbouring rectangles share no pixel.
    // With a centre on whole pixels, {-120, -130} to {120, -70} covers 240 x 60 = 14400 pixels.
    for (int y = static_cast<int>(kCentre.y + from.y); y < kCentre.y + to.y; ++y) {
        for (int x = static_cast<int>(kCentre.x + from.x); x < kCentre.x + to.x; ++x) {
            const host::Rgba seen = picture.pixel(x, y);
            // The tolerance lets the softened edges of glyphs count: against {255, 255, 0} a pixel
            // of {255, 215, 0} is near and {255, 214, 0} is not. Pure red and pure yellow differ
            // by 255 in green, so no pixel can count for both.
            const auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
            count += near(seen.red, color.red) && near(seen.green, color.green) && near(seen.blue, color.blue);
        }
    }
    return count;
}

TEST_F(ScriptTest, DrawingNodesTakeEachDefaultAndShowTexturesByTheirNames) {
    const std::string red = test::pngOf(test::plainPicture({40, 40}, kRed));
    const std::string blue = test::pngOf(test::plainPicture({40, 40}, kBlue));
    // Both errors are announced before `show`, because the loads that fail happen while the
    // package's `new` runs inside it.
    driver.host.log.expectError("image could not be loaded: none.png");
    driver.host.log.expectError("fbo mask could not be loaded");
    const auto package = show({{"red.png", red}, {"blue.png", blue}, {"main.lua", R"(
        local rectangle, image = require 'rectangle', require 'image'
        return {new = function()
            local root = rectangle.new(480, 854, '#ff0000')
            -- A black divider across the middle, and nothing else black.
            local divider = root:add(rectangle.new(480, 2))
            print('divider', divider.identifier, rectangle.new().identifier, rectangle.new(12.5, nil, '#00CC66').identifier)

            local redPicture, bluePicture = image.new('red.png'), image.new('blue.png')
            local view = root:add((require 'image_ref').new(redPicture))
            view.position.x = -100
            print('names', math.type(view.texture_id), view.texture_id == redPicture.texture_id)
            view.texture_id = bluePicture.texture_id
            print('swapped', view.texture_id == bluePicture.texture_id)

            local layer = (require 'fbo_object').new('layer', 40, 40)
            local layerView = (require 'fbo_ref').new(layer)
            print('layer view', layerView.texture_id ~= nil, layerView.texture_id == layer.texture_id)

            -- The disc's own alpha, 0.85 unless the colour gives one; the pressed colour keeps its own.
            local full = root:add((require 'circle_button').new('full', 100, 100, {red = 0, green = 0, blue = 1, alpha = 1}, nil,
                                                                  {red = 0, green = 1, blue = 0, alpha = 0.5}))
            full.position.x = 100
            local faint = (require 'circle_button').new('faint', 100, 100, '#0000ff')
            print('alphas', full.color.alpha, faint.color.alpha, pcall((require 'circle_button').new, 'x', 100, 100,
                  {red = 1, green = 0, blue = 0, alpha = 1}, 'x'))

            local fading = root:add(rectangle.new(10, 10, '#ffffff'))
            fading.position.y = 200
            fading.alpha = 0.5
            function root.postDraw()
                if not root.told then
                    root.told = true
                    print('blend', fading.blend, divider.blend)
                end
            end

            print('missing', getmetatable(image.new('none.png')), getmetatable((require 'masked_fbo_object').new(
                  'masked', 20, 20, rectangle.new(2, 2), 'image')))
            print('formats', (require 'bitmap').newWithSize(2, 2).PNG, (require 'bitmap').newWithSize(2, 2).JPG)
            local camera = (require 'scene').instance().camera
            print('camera', camera.viewMatrix.cols[4][3], #camera.projectionMatrix.cols, #camera.projectionMatrix.cols[1])
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    // The divider is 2 high and was given no colour, so the centre shows the default black, while
    // 20 below it the root's red is untouched.
    EXPECT_THAT(pixel({0, 20}), isColor(kRed));
    EXPECT_THAT(pixel({0, 0}), isColor(kBlack));
    // The view was made from the red picture and then given the blue one's `texture_id`, so blue
    // here shows that the assignment reaches the drawing.
    EXPECT_THAT(pixel({-100, 0}), isColor(kBlue)) << "the view shows the texture given it";
    // At the default alpha of 0.85 the disc would let 0.15 x 255, about 38, of the root's red
    // through, which is more than the 12 allowed here.
    EXPECT_THAT(pixel({100, 0}), isColor({0, 0, 255}, 12)) << "the button's disc at its own alpha";
    expectLines(driver.host.log, {{"each absent argument has its default",
                                   "divider\trectangle(480x2)\trectangle(nilxnil)\trectangle(12.5xnil)"},
                                  {"a texture is its name", "names\tinteger\ttrue"},
                                  {"an image's name given to a view", "swapped\ttrue"},
                                  {"a layer view's texture", "layer view\ttrue\ttrue"},
                                  {"a colour's alpha, and the argument after it", "alphas\t1\t0.85\ttrue"},
                                  {"blending follows the alpha", "blend\ttrue\tfalse"},
                                  {"a grey rectangle in place of a picture or a mask", "missing\trectangle\trectangle"},
                                  {"a bitmap's formats", "formats\t2\t1"},
                                  {"the camera's matrices as matrix2 makes them", "camera\t-48.5\t4\t4"}});
    look();
}

// The replaced functions feed the host's own sums. The root is at 10 and `moved.x` gives 100, so
// `absolutex` is 110. A width of 60 puts the right edge at 30, so a hit at 25 succeeds where the
// original width of 40 would end at 20. `absolutehit(140, 0)` falls exactly on the edge, 140 - 110
// = 30, and still counts.
TEST_F(ScriptTest, TheTreeReachesTheOperationsAndHooksThatAPackageGivesItsNodes) {
    const auto package = show({{"main.lua", R"(
        local object, rectangle, scene = require 'object', require 'rectangle', require 'scene'
        return {new = function()
            local root = object.new('root')
            root.position.x = 10
            -- A small square that counts a tap anywhere as its own, and turns green.
            local square = root:add((require 'focusable').new('square', 20, 20))
            local face = square:add(rectangle.new(20, 20, '#ff0000'))
            function square.hit(self, x, y) return true end
            function square.click() face.color = {red = 0, green = 1, blue = 0} end

            local moved = root:add(object.new('moved', 40, 40))
            function moved.x() return 100 end
            function moved.width() return 60 end
            print('geometry', moved:absolutex(), moved:right(), moved:hit(25, 0), moved:absolutehit(140, 0))
            function root.absolutex() return 1000 end
            print('parent', moved:absolutex())
            root.absolutex = nil

            -- Taken out as a table's element, it has no parent.
            local gone = root:add(rectangle.new(480, 854, '#0000ff'))
            gone.position.x = 5
            table.remove(root.children, #root.children)
            print('taken out', gone.parent, gone:absolutex(), square.parent == root)

            local leaving = root:add(object.new('leaving'))
            function leaving.unload() print('unloaded') end
            local layer = root:add((require 'fbo_object').new('layer', 20, 20))
            function layer.objkilled() print('killed') end
            function root.step()
                if not root.removed then
                    root.removed = true
                    leaving:removeSelf()
                    layer:removeSelf()
                end
            end

            print('stealer', scene.instance():getpointerStealer())
            scene.instance():stealPointers(root)
            print('stolen', scene.instance():getpointerStealer() == root)

            root.timervalue = 0
            root.anim:animate(root, {time = 1000, timervalue = 1})
            local before = root.anim.animations[1].paused
            root.anim:pause()
            local paused = root.anim.animations[1].paused
            root.anim:resume()
            print('paused', before, paused, root.anim.animations[1].paused)
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    // `step` removes the two nodes during a frame, and their `unload` and `objkilled` lines follow
    // from that. The `removed` flag keeps later frames from removing them again.
    driver.frame();
    driver.frame();
    // The child taken out of `children` reports 5 and not 15, since the root's 10 no longer
    // applies to it. An animation entry has no `paused` value before its first pause, and false
    // rather than nil after `resume`.
    expectLines(driver.host.log, {{"a replaced x and width", "geometry\t110\t30\ttrue\ttrue"},
                                  {"a parent's replaced absolutex", "parent\t1100"},
                                  {"a child taken out", "taken out\tnil\t5\ttrue"},
                                  {"a node's unload", "unloaded"},
                                  {"a layer's objkilled", "killed"},
                                  {"no stealer yet", "stealer\tnil"},
                                  {"the stealer", "stolen\ttrue"},
                                  {"an entry's pause", "paused\tnil\ttrue\tfalse"}});
    EXPECT_THAT(pixel({-100, 0}), isColor(kBlack)) << "the child taken out is not drawn";
    // The script has made the root the stealer of pointers, so the release comes before the tap
    // that the square has to receive.
    driver.release();
    // The square is 20 wide and centred at x = 10, so this tap is 140 to the right of its middle
    // and 200 below. Only the `hit` that returns true for any point lets `click` run.
    driver.tap(kCentre + Point{150, 200});
    EXPECT_THAT(pixel({10, 0}), isColor({0, 255, 0})) << "touch asks the replaced hit";
    look();
}

// Indexes shift differently on insertion and removal. Putting an item at place 1 leaves the others
// at 1 and 2, so two items share index 1 for a while; removing it lowers them to 0 and 1. Code
// that uses `index` must therefore not take it for a unique place counted from 1.
TEST_F(ScriptTest, CarouselsAndListsGiveTheirFieldsAndCallAsTheirOwnersExpect) {
    const auto package = show({{"main.lua", R"(
        local carousel, rectangle = require 'carousel', require 'rectangle'
        return {new = function()
            local root = (require 'object').new('root')
            local row = root:add(carousel.new('row', 480, 854))
            local first = row:add(rectangle.new(480, 854, '#0000ff'))
            local second = row:add(rectangle.new(480, 854, '#ff0000'))
            local before = row:add(rectangle.new(480, 854, '#ffffff'), 1)
            print('indexes', first.index, second.index, before.index, row.itemcontainer.itemaddposition)
            before:removeSelf()
            print('after removal', first.index, second.index, row.itemcontainer.itemaddposition)
            function row.carouselmoved(number) print('moved', number) end
            row:moveto(1, true)

            local column = root:add((require 'carousel_vertical').new('column', 480, 854))
            column.itemsize = 400
            column:setTransition({name = 'valued', show = {{target = 'transition_value', startposition = 10, endposition = 0,
                                                           func = (require 'animator2').linear}}, hide = {}})
            local cells = {}
            for i = 1, 2 do
                cells[i] = column:add((require 'object').new())
            end
            print('offsets', cells[1].itemposition, cells[2].itemposition)
            function root.postDraw()
                if not root.told then
                    root.told = true
                    print('values', cells[1].transition_value, cells[2].transition_value)
                end
            end

            local choices = (require 'multi_choice_alert').new({translations = {cancel = 'Cancel'}}, 'Which?', {{title = 'One'}})
            local content = choices.children[1]
            print('list', content.alertbox.options[1].index, content.alertbox.options[2].data.action,
                  content.alertbox.text ~= nil, content.dimmer ~= nil)

            local particles = require 'particles'
            local sparks = particles.new({image = 'circle.png', initialParticleCount = 3, radius = 50, shape = particles.line})
            sparks:start()
            print('sparks', #sparks.particles, sparks.maxParticleCount, sparks.particles[1].x ~= 0 or sparks.particles[1].y ~= 0,
                  sparks.particles[1].alpha, sparks.particles[4])
            sparks.emitter.shape = particles.circle
            print('circle', select('#', particles.circle(0, 0, 1)))
            print('threshold', (require 'bloom').new(16, 16).threshold)
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    driver.frame();
    // The cells lie 400 apart, so the second is 400 from the centre of a column 854 high. Its
    // value runs in a line from 0 at the centre to 10 one column away: 10 x 400 / 854 = 4.683. The
    // values are read in `postDraw`, when the transition has been applied.
    expectLines(driver.host.log, {{"an index from 1, kept when one is put before", "indexes\t1\t2\t1\t3"},
                                  {"lowered when one before goes", "after removal\t0\t1\t2"},
                                  {"a plain function of the number", "moved\t1"},
                                  {"a column's offsets", "offsets\t0\t400"},
                                  {"a column's transition values", "values\t0\t4.68"},
                                  {"an option list's members", "list\t1\tcancel\ttrue\ttrue"},
                                  {"the module's line as a shape", "sparks\t3\t100\ttrue\t1\tnil"},
                                  {"a point as two numbers", "circle\t2"},
                                  {"a bloom's threshold", "threshold\t0.7"}});
    EXPECT_FALSE(driver.host.log.contains("in shape"));
    // `moveto` counts places from 0, so 1 is the second item. The column is added after the row
    // but hides nothing, because its cells are plain objects that draw nothing.
    EXPECT_THAT(pixel(), isColor(kRed)) << "the row's second item is centred";
    look();
}

// A label keeps the very colour table it was given, not a copy. Changing `green` does nothing by
// itself here; `settext(nil)` keeps the text and renders it again, and that picks up the new
// colour. The label's `fontsize` reads 80 for the 40 passed in, so it cannot be handed back to
// `text.new` as it is.
TEST_F(ScriptTest, LabelsHoldTheirColourTableAndFontsMeasureNothingWithoutAFont) {
    const auto package = show({{"main.lua", R"(
        local fonts, text = require 'fonts', require 'text'
        return {new = function()
            local root = (require 'object').new('root')
            local font = fonts.defaultFont()
            local colour = {red = 1, green = 0, blue = 0}
            local label = root:add(text.new('MMMM', 40, font, colour))
            label.position.y = -100
            colour.green = 1
            label:settext(nil)
            print('label', label.text, label.fontsize, label.baseline > 0, label.color == colour)
            print('nothing', fonts.measureText('abc', nil, 20))
            print('no size', fonts.measureText('abc', font, 0))
            print('load', fonts.loadFont('font.ttf'))

            local picture = (require 'textview_render2').new():renderHtml('MMMM MMMM', 300, '#0000ff', 0, 40, {default = font})
            local canvas = (require 'bitmap').newWithSize(300, picture:getHeight())
            picture:renderToBitmap(canvas, 0, 0)
            local shown = root:add((require 'image').new(canvas, 'bitmap'))
            shown.position.y = 100
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    driver.frame();
    expectLines(driver.host.log,
                {{"a label's fields, after a new rendering of its text", "label\tMMMM\t80\ttrue\ttrue"},
                 {"no font", "nothing\t0\t0\t0"},
                 {"no size", "no size\t0\t0\t0"},
                 {"a font of a text", "load\tnil\tOnly loading from resources is supported right now."}});
    // The three counts below read this one picture, with no frame drawn between them.
    const host::Bitmap& picture = driver.picture();
    EXPECT_GT(pixelsLike(picture, {-120, -130}, {120, -70}, {255, 255, 0}), 50) << "the table's change is drawn";
    // Red would mean that the first rendering, made before the table was changed, is still on the
    // screen.
    EXPECT_EQ(pixelsLike(picture, {-120, -130}, {120, -70}, kRed), 0);
    // The canvas is 300 wide round the centre, so it starts at -150, and this rectangle is its
    // left third. Centred or right-aligned text would leave it emptier.
    EXPECT_GT(pixelsLike(picture, {-150, 60}, {-50, 140}, kBlue), 50) << "the left-aligned renderer draws on the left";
    look();
}

} // namespace
} // namespace vosa::script
