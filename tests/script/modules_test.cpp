/*
 * Exercises the Lua modules that packages require, from circles, sprites and fonts to carousels,
 * dialogs and matrices, together with the errors and budgets that bound them. Nearly every test
 * follows one path: `show` runs a package whose script prints tagged values, `expectLines`
 * compares them, and then the driver taps, drags or lets time pass before pixels and log are read
 * again. Time comes from the host's clock, which `driver.pass` and drawn frames move, so
 * animations can be checked at chosen moments. The last test differs: it uses `run` with limits of
 * its own and expects a failure.
 */
#include "scene/gl/gl_resources.h"
#include "script/script_test.h"
#include "widgets/containers/scrollable.h"
#include "widgets/fonts.h"

namespace vosa::script {
namespace {

// Sizes are copied when a node is made from another. The picture is 96 x 64 and its width is set
// to 10 first, so the view, the flipped copy and the button made from it are 10 wide, while the
// height stays 64. Setting the width after making them would not be the case tested here.
TEST_F(ScriptTest, TheDrawingModulesTakeTheirArgumentsAsTheAppsScreensGiveThem) {
    const std::string red = test::pngOf(test::plainPicture({96, 64}, kRed));
    const auto package = show({{"red.png", red}, {"main.lua", R"(
        local circle, outline = require 'circle', require 'circle_outline'
        local image, button = require 'image', require 'button'
        return {new = function()
            local root = (require 'object').new('root')
            local ok = circle.new('OK button', 100, 100, '#BDDB31', true)
            local shadow = ok.children[1]
            print('shadow', #ok.children, shadow.size.width, shadow.size.height, shadow.position.y)
            print('colour', ('%.3f %.3f %.3f'):format(ok.color.red * 255, ok.color.green * 255, ok.color.blue * 255))
            local face = circle.new('face', 300, 300, {red = 1, green = 0, blue = 0}, false, true)
            local hollow = face.children[1]
            print('inner', #face.children, hollow.size.width, hollow.size.height, hollow.position.y)
            print('grey', circle.new('grey', 10, 10, {green = 1}).color.red)
            local unnamed = circle.new(40, 40, '#00CC66', true)
            print('unnamed', unnamed.identifier, #unnamed.children)
            local unseen = outline.new('Unseen', 12, 12, nil, false)
            print('unseen', unseen.size.width, rgb2hex(unseen.color))
            print('textures', ok.texture_id ~= nil, unseen.texture_id)
            print('ring', getmetatable(outline.new('Seen', 12, 12, '#ffffff', true)), #outline.new('Seen', 12, 12, '#ffffff', true).children)

            local picture = image.new('red.png')
            picture.size.width = 10
            local view = (require 'image_ref').new(picture)
            local flipped = (require 'image_copy').new(picture)
            print('view', getmetatable(view), view.size.width, view.size.height, view.blackness, view.identifier)
            print('copy', getmetatable(flipped), flipped.size.width)
            local layer = (require 'fbo_object').new('layer', 50, 40)
            local layerView = (require 'fbo_ref').new(layer)
            print('layer view', getmetatable(layerView), layerView.size.width, layerView.size.height, layerView.identifier)

            local bitmap = (require 'bitmap').newWithSize(8, 4)
            print('mirror', getmetatable((require 'image_mirror').new(bitmap)), (require 'image_mirror').new(bitmap).size.width)
            local icon = button.new(picture)
            local shared = (require 'button_ref').new(icon)
            print('button', icon.texture_id == picture.texture_id, shared.size.width, shared.blackness)
            icon.texture_id = (image.new('red.png')).texture_id
            print('swapped', icon.size.width)
            root:add(view)
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    // The inner shadow is 7.6171875 higher than its 300 high face and moved down by half of that,
    // 3.80859375, so the top edges of the two coincide. The drop shadow is 1.25 times the circle's
    // size. A colour table without `red` reads as 0.3 there, not as 0.
    expectLines(driver.host.log, {{"a drop shadow", "shadow\t1\t125\t125\t8.203125"},
                                  {"a # colour", "colour\t189.000 219.000 49.000"},
                                  {"an inner shadow", "inner\t1\t300\t307.6171875\t3.80859375"},
                                  {"a colour without red", "grey\t0.3"},
                                  {"the size first", "unnamed\timage(circle 40x40)\t1"},
                                  {"an outline of no colour", "unseen\t12\t000000"},
                                  {"a circle's texture, and none for a plain square", "textures\ttrue\tnil"},
                                  {"an outline", "ring\tcircle_outline\t1"},
                                  {"a shared picture", "view\timage_ref\t10\t64\t1\timage_reference("},
                                  {"a flipped one", "copy\timage_copy\t10"},
                                  {"a layer's view", "layer view\tfbo_ref\t50\t40\timage_reference(layer"},
                                  {"a mirror of a bitmap", "mirror\timage_mirror\t8"},
                                  {"a button of a node", "button\ttrue\t10\t1"},
                                  {"another picture", "swapped\t10"}});
    // The view is only 10 wide, but it is centred, so the middle pixel still falls on the red
    // picture.
    EXPECT_THAT(pixel(), isColor(kRed));
}

// The modules use two ways of counting. Characters of a text count from 1, as in
// `measureSubText(text, 1, 4, ...)` for "Wide", while the elements of pixel and integer arrays
// count from 0 to `length - 1`. A loop over `data` that starts at 1 would miss the first pixel.
TEST_F(ScriptTest, FontsMeasureAndDrawIntoABitmapWhosePixelsAScriptReads) {
    // The pixels are fetched a second time after `clear` and `setPixel`, so that what is checked
    // comes from the changed bitmap. The clearing also removes the white text, which is why
    // element 0 can be expected to be 0.
    const auto package = show({{"main.lua", R"(
        local fonts, bitmap, arrays = require 'fonts', require 'bitmap', require 'arrays'
        return {new = function()
            local font = fonts.defaultFont()
            local whole = fonts.measureText('Wide words', font, 20)
            local head = fonts.measureSubText('Wide words', 1, 4, font, 20)
            local _, height = fonts.measureSubText('Wide words', 3, 0, font, 20)
            print('sub', head > 0, head < whole, height > 0, fonts.measureSubText('Wide words', 1, 4, font, 20.75) == head)
            print('fits', fonts.getCharacterCount('Wide words', font, 20, head), fonts.getCharacterCount('', font, 20, 100),
                  fonts.getCharacterCount('Wide', font, 20, 0), fonts.getCharacterCount('a\xc3\xa4', font, 20, fonts.measureText('a', font, 20)))
            print('bold', fonts.copyWithStyle(font, fonts.BOLD) ~= nil)
            print('same', fonts.defaultFont() == font, fonts.copyWithStyle(font, fonts.BOLD) == font, font == 1)
            local target = bitmap.newWithSize(64, 32)
            fonts.renderText('WW', 2, 24, font, 24, target)
            local pixels = target:getPixelData()
            local lit = 0
            for i = 0, pixels.length - 1 do
                if pixels.data[i] == -1 then lit = lit + 1 end
            end
            print('drawn', pixels.length, lit > 20)
            target:clear(0, 0, 0, 0)
            target:setPixel(3, 1, 0xFF0000FF)
            pixels = target:getPixelData()
            print('pixel', pixels.data[1 * 64 + 3], pixels.data[0], #pixels.data)
            local made = arrays.newIntArray(4)
            made.data[3] = 0xFFFFFFFF
            made.data[0] = -5.0
            print('array', made.length, made.data[0], made.data[3], made.data[1])
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    // Elements are signed 32-bit numbers, so opaque white 0xFFFFFFFF reads as -1, and 0xFF0000FF
    // reads as 4278190335 - 4294967296 = -16776961. The pixel at (3, 1) of a bitmap 64 wide is
    // element 1 x 64 + 3 = 67. In the `fits` line, "aä" measured against the width of "a" gives 1:
    // the two bytes of "ä" are one character and are not split.
    expectLines(driver.host.log, {{"a range, at a size whose fraction is cut", "sub\ttrue\ttrue\ttrue\ttrue"},
                                  {"whole characters that fit", "fits\t4\t0\t0\t1"},
                                  {"a styled copy", "bold\ttrue"},
                                  {"one font", "same\ttrue\tfalse\tfalse"},
                                  {"white text", "drawn\t2048\ttrue"},
                                  {"a pixel set and read", "pixel\t-16776961\t0\t2048"},
                                  {"the array's elements", "array\t4\t-5\t-1\t0"}});
}

// A sheet of 4 x 2 cells of 20 x 20 pixels, each of its own shade of red, from 10 for the first to 80 for the last.
std::string shadedSheet() {
    auto sheet = test::plainPicture({80, 40}, {0, 0, 0});
    // The integer divisions turn a pixel into its cell: x = 45, y = 25 is column 2 of row 1, which
    // gives 10 x (1 + 2 + 4) = 70, the seventh cell. A shade read from the screen, divided by ten,
    // is therefore the number of the frame shown.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x)
            sheet.setPixel(x, y, {static_cast<std::uint8_t>(10 * (1 + x / 20 + 4 * (y / 20))), 0, 0});
    }
    return test::pngOf(sheet);
}

// `newFromSheet(sheet, false, 4, 3)` takes four frames from the third on, so the sprite's children
// 1 to 4 are the sheet's frames 3 to 6, with the shades 30 to 60. Cells are 20 pixels wide, and
// the scale of 10 makes each 200, which covers the centre well.
TEST_F(ScriptTest, ASpriteCutFromASheetPlaysItsFramesOnce) {
    const auto package = show({{"sheet.png", shadedSheet()}, {"main.lua", R"(
        local sprite = require 'sprite'
        return {new = function()
            local root = (require 'object').new()
            root:add((require 'rectangle').new(480, 854, '#0000ff'))
            local sheet = sprite.newSheet('sheet.png', 4, 2)
            print('sheet', #sheet.frames, sheet.spritewidth, sheet.spriteheight, sheet.name)
            local once = root:add(sprite.newFromSheet(sheet, false, 4, 3))
            once:setScale(10, 10)
            print('sprite', once.identifier, once.size.width, #once.children)
            print('frame', once.frame == once.children[1], once.frametimervalue)
            local looping = sprite.new('sheet.png', 4, 2)
            print('looping', #looping.sheet.frames, looping.sheet.name)
            local starter = root:add((require 'focusable').new('starter', 480, 854))
            function starter:click()
                once:start()
                root.anim:animate(root, {timervalue = 1, time = 300, onComplete = function()
                    print('played', once.frametimervalue, once.frame == once.children[4], once.frame.visible)
                    once.frametimervalue = 2.5
                end})
            end
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    expectLines(driver.host.log, {{"the sheet", "sheet\t8\t20\t20\tsheet.png"},
                                  {"a part of it", "sprite\tspritesheet sheet.png\t20\t4"},
                                  {"made at once", "looping\t8\tsheet.png"}});
    // Frames 3 to 6 of the sheet, 35 ms each. The first waits for `start`, and nothing follows the last.
    EXPECT_THAT(pixel(), isColor({30, 0, 0}));
    // Longer than the four frames would take, 4 x 35 = 140 ms, so a sprite that began without
    // `start` would be over by now.
    driver.pass(200ms);
    EXPECT_THAT(pixel(), isColor({30, 0, 0}));
    // The tap reaches the full-screen `starter`, whose `click` starts the sprite together with a
    // 300 ms animation on the root that reports at its end.
    driver.tap(kCentre);
    std::vector<int> shown;
    // The frames drawn here must together outlast the sprite's 140 ms, or the closing 0 would not
    // be seen. Each turn calls `pixel` once, and that reading is used for both the test of the
    // background and the shade.
    for (int frame = 0; frame < 15; ++frame) {
        const host::Rgba now = pixel();
        // The background is the only thing with blue in it, so 0 stands for a hidden sprite; no
        // frame of the sheet has that shade.
        const int shade = now.blue == 255 ? 0 : now.red;
        // A shade is noted only when it differs from the last, because one sprite frame may stay
        // up over several drawn frames. A frame shown twice in a row is thus not told apart, but a
        // skipped, repeated or disordered one is.
        if (shown.empty() || shown.back() != shade)
            shown.push_back(shade);
    }
    EXPECT_THAT(shown, testing::ElementsAre(30, 40, 50, 60, 0));
    // Lets the 300 ms animation started by the tap finish. Its `onComplete` prints the state after
    // the pass and then sets the counter to 2.5.
    driver.pass(300ms);
    // The counter starts at 1 and stops at 5, one past the four frames, while `frame` stays on the
    // fourth child, which is no longer visible.
    expectLines(driver.host.log, {{"the frame at the start", "frame\ttrue\t1"},
                                  {"the last frame, hidden after the pass", "played\t5\ttrue\tfalse"}});
    // The counter was changed outside drawing, so a frame is needed for the sprite to follow it.
    // From 2.5 the fraction is dropped, which gives child 2, the sheet's fourth frame, of shade
    // 40; the sprite is shown again although it was hidden after its pass.
    driver.frame();
    EXPECT_THAT(pixel(), isColor({40, 0, 0})) << "the frame that the script's counter picks";
}

// `stop` does not end the spinner at once. It clears `loading` and records whether to fade and
// what to call, and the spinner goes on until its turn is complete. The second `stop()`, without
// arguments, must not overwrite what the first recorded, otherwise the callback would be lost.
TEST_F(ScriptTest, ASpinnerTellsWhenItStartedAndFadesOutWhenStopped) {
    const auto package = show({{"main.lua", R"(
        local loading = require 'loading'
        return {new = function()
            local root = (require 'object').new()
            local spinner = root:add(loading.new('Wait', true, false))
            print('started', spinner.startTime == (require 'sys').timestamp(), spinner.loading, spinner.bg,
                  spinner.text ~= nil, spinner.img ~= nil)
            local turns = 0
            function spinner:postspin() turns = turns + 1 end
            spinner:stop(true, function(self)
                print('faded', turns, self.visible, self == spinner, self.loading, self.fade, self.completefunc)
                self:removeSelf()
            end)
            local kept = spinner.completefunc
            spinner:stop()
            print('stopping', spinner.loading, spinner.fade, spinner.completefunc == kept, type(kept))
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    expectLines(driver.host.log,
                {{"at once", "started\ttrue\ttrue\tnil\ttrue\ttrue"},
                 {"stopped, the fade and the function kept", "stopping\tfalse\ttrue\ttrue\tfunction"}});
    // Stopped at the start, the spinner is still finishing its turn or fading after 1.4 s. By 2.1
    // s, after the second pass, both are over.
    driver.pass(1400ms);
    EXPECT_FALSE(driver.host.log.contains("faded"));
    driver.pass(700ms);
    // `turns` is 1, so `postspin` ran once between the stop and the end. By the time the callback
    // runs, `fade` and `completefunc` have been reset, so it may remove the node or stop it anew
    // without meeting old values.
    expectLines(driver.host.log,
                {{"after a turn and a fade, which clears them", "faded\t1\tfalse\ttrue\tfalse\tfalse\tnil"}});
}

// Rows 1000 units apart, of which only those near the centre hold their content.
TEST_F(ScriptTest, AScrollContainerLoadsThePackagesOwnRowsNearTheCentre) {
    // With rows at 0, 1000 and 2000 and a load distance of 500, the first alone is near enough at
    // the start. The unload distance is larger, 600, so that a row resting near the limit is not
    // loaded and unloaded in turns. A row takes part through its `loaded` field: `plain` has a
    // `load_content` but no such field, and is not asked.
    const auto package = show({{"main.lua", R"(
        local scrollable = require 'scrollable'
        return {new = function()
            local list = scrollable.new('rows', 480, 854)
            list.contentsize = {width = 480, height = 3000}
            list.loaddistance, list.unloaddistance = 500, 600
            for i = 1, 3 do
                local row = list:add((require 'object').new('row ' .. i, 480, 100))
                row.position.y = (i - 1) * 1000
                row.loaded = false
                function row:load_content()
                    self.loaded = true
                    self.content = self:add((require 'rectangle').new(480, 100, '#ff0000'))
                    print('load', i)
                end
                function row:unload_content()
                    self.loaded = false
                    self.content:removeSelf()
                    print('unload', i)
                end
                row.inview = false
                function row:isinView() print('seen', i) end
            end
            local plain = list:add((require 'object').new('plain', 480, 100))
            plain.position.y = 0
            function plain:load_content() print('plain loaded') end
            local masked = list:add((require 'masked_scrollable').new('masked', 480, 200))
            local row = masked:add((require 'object').new('masked row', 480, 100))
            row.loaded = false
            function row:load_content() self.loaded = true print('masked load') end
            print('swipe', list.swipefunc == (require 'animator2').inQuad, pcall(function() list.swipefunc = print end))
            list.swipefunc = (require 'animator2').linear
            print('swipe', list.swipefunc == (require 'animator2').linear)
            return list
        end}
    )"}});
    ASSERT_TRUE(package);
    driver.frame();
    driver.frame();
    // Two frames have been drawn, so a count of 1 also shows that a row is not loaded or reported
    // in view again on each frame. The script's `isinView` only prints and leaves `inview` alone,
    // yet it is not called twice.
    EXPECT_EQ(driver.host.log.count("load\t1"), 1);
    EXPECT_FALSE(driver.host.log.contains("load\t2"));
    EXPECT_EQ(driver.host.log.count("seen\t1"), 1);
    EXPECT_EQ(driver.host.log.count("masked load"), 1);
    // The curve can be compared with those of `animator2`, because reading `swipefunc` gives back
    // the same function. Assigning another function, such as `print`, raises an error.
    expectLines(driver.host.log, {{"its fling's easing", "swipe\ttrue\tfalse"}, {"another", "swipe\ttrue"}});
    EXPECT_THAT(pixel(), isColor(kRed));
    EXPECT_FALSE(driver.host.log.contains("plain loaded"));
    // The package returned the list itself as its root, so its node is the widget. The pointer is
    // borrowed from the package, which has to outlive its use here.
    auto* list = dynamic_cast<widgets::Scrollable*>(package->node().get());
    ASSERT_TRUE(list);
    // An instant arrival goes straight to the new place, so the rows between are not passed at
    // intermediate positions. The content moves by -1000: row 2 comes to the centre, row 1 is now
    // 1000 away and beyond 600, and row 3 is still 1000 away and not within 500.
    list->movetoy(-1000, widgets::Arrival::instant);
    driver.frame();
    driver.frame();
    expectLines(driver.host.log,
                {{"the second row", "load\t2"}, {"the first row", "unload\t1"}, {"in view", "seen\t2"}});
    EXPECT_FALSE(driver.host.log.contains("load\t3"));
    EXPECT_THAT(pixel(), isColor(kRed));
}

// The comparison has corners that a caller should know. Two nils are not equal, a table with a
// metatable is not equal to one without, and two empty tables with different metatables are equal.
// `shallowCopy` copies nested tables too, in spite of its name: changing `colors[3].deep` in the
// copy leaves the record's true.
TEST_F(ScriptTest, TheMainScriptsHelpersCopyCompareAndFormat) {
    const auto package = show({{"main.lua", R"(
        return {new = function()
            local record = {name = 'Mari', colors = {1, 2, {deep = true}}}
            local copy = shallowCopy(record)
            copy.colors[3].deep = false
            print('copy', copy ~= record, copy.colors ~= record.colors, record.colors[3].deep, copy.name,
                  shallowCopy(5), shallowCopy(nil))
            local kind = {}
            print('compare', recursive_compare(nil, nil), recursive_compare('a', 'a'), recursive_compare({a = {1}}, {a = {1}}),
                  recursive_compare({a = {1}}, {a = {1, 2}}), recursive_compare(setmetatable({}, kind), {}),
                  recursive_compare(setmetatable({}, {}), setmetatable({}, {})), recursive_compare({}, 1))
            print('hex', rgb2hex({red = 1, green = 0.5, blue = 0}), rgb2hex({red = 0.999, green = 0.1, blue = 0.2}))
            print('trim', ('  two  words \n'):trim() .. '|', string.trim(5), ('\t'):trim() .. '|')
            print('upper', string.uppercase('õun ja äädikas, öö ja üks'))
            print_r({list = {1}}, '>')
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    // Each colour part is multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F, 0.999
    // gives 254.7 and so FE, and 0.1 gives 25.5 and so 19. `trim` keeps the spaces inside a text
    // and returns a number as it is; the bar printed after the text makes a trailing space
    // visible.
    expectLines(driver.host.log, {{"a deep copy", "copy\ttrue\ttrue\ttrue\tMari\t5\tnil"},
                                  {"deep equality", "compare\tfalse\ttrue\ttrue\tfalse\tfalse\ttrue\tfalse"},
                                  {"a colour's digits", "hex\tFF7F00\tFE1933"},
                                  {"trimmed texts", "trim\ttwo  words|\t5\t|"},
                                  {"upper case", "upper\tÕUN JA ÄÄDIKAS, ÖÖ JA ÜKS"},
                                  {"a dump", ">list -> 1\t1"}});
}

// The node matrices' twin, copied into the shaders' form.
TEST_F(ScriptTest, AMatrixOfTablesBecomesAShadersBuffer) {
    // Two layouts meet here. `matrix2` keeps columns counted from 1, so `cols[4][1]` is the x of a
    // translation, and `mat4` and `vec4` count from 0, so the same number is `cols[3][0]`.
    // `mat4.set` has to shift both indexes by one when it copies; a script that mixes the two
    // reads a neighbouring element.
    const auto package = show({{"main.lua", R"(
        local matrix2, mat4, vec4 = require 'matrix2', require 'mat4', require 'vec4'
        return {new = function()
            local m = matrix2.fromRows({1, 0, 0, 5}, {2, 1, 0, 6}, {0, 0, 1, 7}, {0, 0, 0, 1})
            print('rows', m.cols[1][2], m.cols[4][1], m.cols[4][3])
            local turn = matrix2.identity()
            matrix2.rotateZ(turn, math.pi / 2)
            print('turn', math.floor(turn.cols[1][2] + 0.5), math.floor(turn.cols[2][1] + 0.5))
            local moved = matrix2.identity()
            matrix2.translate(moved, 1, 2, 3)
            matrix2.mul(moved, m)
            print('moved', moved.cols[4][1], moved.cols[4][2], moved.cols[1][2])
            local same = matrix2.copy(m)
            matrix2.set(same, moved)
            print('set', same.cols[4][1], same ~= moved)
            local buffer = mat4.zero()
            mat4.set(buffer, m.cols)
            print('buffer', buffer.cols[0][1], buffer.cols[3][0], buffer.cols[3][2])
            local camera = matrix2.createProjection(1, 2, 3, 100)
            print('projection', camera.cols[1][1], camera.cols[2][2], ('%.7f'):format(camera.cols[4][3]), camera.cols[3][4])
            local colour = vec4.one()
            colour.cols[2] = 0.5
            print('vec4', #colour.cols, colour.cols[0], colour.cols[2], vec4.zero().cols[3])
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    // `mul` puts the product in its first argument, which is the left factor. Moving by (1, 2, 3)
    // after `m` gives 5 + 1 = 6 and 6 + 2 = 8; the opposite order would give 2 x 1 + 2 + 6 = 10
    // for the second. In the projection, near 3 over 1 and over 2 gives 3 and 1.5, and -2 x 3 x
    // 100 / 97 gives -6.1855670. The turn is rounded because the cosine and sine of pi / 2 are not
    // exact.
    expectLines(driver.host.log, {{"rows become columns", "rows\t2\t5\t7"},
                                  {"x turns to y", "turn\t1\t-1"},
                                  {"a product in place", "moved\t6\t8\t2"},
                                  {"a copy", "set\t6\ttrue"},
                                  {"a camera", "projection\t3\t1.5\t-6.1855670\t-1"},
                                  {"single precision, from 0", "buffer\t2\t5\t7"},
                                  {"four floats", "vec4\t4\t1\t0.5\t0"}});
}

// An added node is wrapped in an item container, which `getItem` returns and whose `child` is the
// node. `getItem` counts from 1, but `itemposition` counts from 0, so item 2 has position 1, and
// asking for a fourth of three gives nil. Three pages of 480 make a content width of 1440.
TEST_F(ScriptTest, ACarouselWrapsThePackagesItemsAndLoadsThemNearTheCentre) {
    const auto package = show({{"main.lua", R"(
        local carousel = require 'carousel'
        return {new = function()
            local row = carousel.new('pages', 480, 854)
            print('sets', carousel.coverflow.name, #carousel.coverflow.show, carousel.reveal.reverse_draw,
                  carousel.coverflow.show[1].target, carousel.coverflow.show[1].func == (require 'animator2').linear)
            row:setTransition(carousel.basic_move)
            for i = 1, 3 do
                local item = row:add((require 'rectangle').new(480, 854, i == 2 and '#ff0000' or '#0000ff'))
                function item:load_content()
                    self.content = true
                    print('load', i)
                end
                function item:unload_content()
                    self.content = nil
                    print('unload', i)
                end
            end
            print('items', row:getItem(2).itemposition, row:getItem(2).child ~= nil, row:getItem(4), row.contentsize.width)
            function row.carouselmoved(number)
                print('moved', number, row.selecteditem, row:getItem(2).distance == nil)
            end
            local animator2 = require 'animator2'
            local outQuad = row.swipefunc == animator2.outQuad
            row.swipefunc = animator2.linear
            print('fling', outQuad, row.swipefunc == animator2.linear, pcall(function() row.swipefunc = print end))
            row:moveto(1, true)

            local column = (require 'carousel_vertical').new('column', 480, 854)
            for i = 1, 2 do
                local cell = column:add((require 'object').new())
                function cell:load_content()
                    self.content = true
                    print('column load', i)
                end
            end
            column:moveto(1, true)
            local wheel = (require 'carousel_timepicker').new('hours', 100, 300)
            wheel.parentPosition = 0
            local older = (require 'scrollable_').new('older', 480, 854)
            older.contentsize = {width = 480, height = 1000}
            print('column fling', column.swipefunc == (require 'animator2').outQuad, column.swipespeed == screenWidth,
                  wheel.swipespeed == screenHeight)
            print('others', column:selected(), column.transition.name, (require 'carousel_timepicker').timepicker.name,
                  getmetatable(wheel), older.contentsize.height)
            local root = (require 'object').new()
            root:add(column)
            root:add(row)
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    driver.frame();
    // `moveto(1, true)` reports at once, inside the script and before anything is drawn, so the
    // container's `distance` is still nil. A `carouselmoved` handler must allow for that.
    expectLines(driver.host.log, {{"the module's transitions", "sets\tcoverflow\t3\ttrue\tposition.x\ttrue"},
                                  {"item containers", "items\t1\ttrue\tnil\t1440"},
                                  {"a move, before any pose", "moved\t1\t1\ttrue"},
                                  {"its fling's curve", "fling\ttrue\ttrue\tfalse"},
                                  {"a column's, which nothing reads", "column fling\ttrue\ttrue\ttrue"},
                                  {"the other carousels", "others\t1\tmove in\ttimepicker\tcarousel_timepicker\t1000"},
                                  {"the centred item", "load\t2"},
                                  {"the centred item of a column", "column load\t2"}});
    // The neighbours of the centred page are a whole page away and are not loaded ahead.
    EXPECT_FALSE(driver.host.log.contains("load\t1"));
    // The second page alone is red. The row is added after the column, so it is drawn over it.
    EXPECT_THAT(pixel(), isColor(kRed));
    // The drag pulls the row 300 of a page's 480 to the left, and the pass gives the row time to
    // settle on the third page.
    driver.drag(kCentre, kCentre - Point{300, 0});
    driver.pass(2s);
    // The number passed on depends on who moved the row. `moveto(1, true)` reported 1 for the
    // second page, a place counted from 0, while the release on the third page reports 3.
    // `selecteditem` agrees with the number in both lines.
    expectLines(driver.host.log, {{"a release on the next, once the items are posed", "moved\t3\t3\tfalse"},
                                  {"the next", "load\t3"},
                                  {"left", "unload\t2"}});
    EXPECT_THAT(pixel(), isColor({0, 0, 255}));
}

// The record passed to `new` is changed in place as the face changes, so a script can read
// `item.status` without a callback, as it does for `quiet`. With a text status,
// `changeStatus(false)` ends in DONE and `changeStatus(true)` in UNDONE, so the argument is not
// the new state; a table's status is taken over as it stands.
TEST_F(ScriptTest, ATogglesRecordFollowsItsFace) {
    const auto package = show({{"main.lua", R"(
        local togglebutton = require 'togglebutton'
        return {new = function()
            local root = (require 'object').new()
            local switch = root:add(togglebutton.new({status = false}, 'switch'))
            local settings = togglebutton.new({status = 'UNDONE'}, 'settings')
            settings:changeStatus(false)
            print('settings', settings.item.status)
            settings:changeStatus({status = 'UNDONE'})
            print('settings', settings.item.status)
            local quiet = root:add(togglebutton.new({status = true}, 'switch'))
            quiet.position.y = 200
            print('faces', #switch.buttonFaces, switch.buttonFaces[1].visible, switch.buttonFaces[2].visible, switch.clickTime)
            function switch.hasClicked(item)
                print('clicked', item.status, quiet.item.status)
                print('tapped now', switch.clickTime == (require 'sys').timestamp())
            end
            local plain = togglebutton.new({}, 'settings')
            plain:changeStatus(true)
            print('plain', plain.item.status)
            print('tick', select(2, pcall(togglebutton.new, {}, 'tick')))
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    // The first tap turns the switch on while `quiet` is still true, which gives the `clicked true
    // true` line. `clickTime` equals the clock's reading inside the callback, so it is set before
    // `hasClicked` is called.
    driver.tap(kCentre);
    driver.pass(1100ms);
    // `quiet` lies 200 below the centre and has no `hasClicked`. Its tap shows only through its
    // record, which the next tap on the switch prints as the second false.
    driver.tap(kCentre + Point{0, 200});
    driver.tap(kCentre);
    expectLines(driver.host.log, {{"the faces, off shown, and no tap yet", "faces\t2\ttrue\tfalse\t0"},
                                  {"the time of the tap", "tapped now\ttrue"},
                                  {"on", "clicked\ttrue\ttrue"},
                                  {"and off, as the one whose owner is not told", "clicked\tfalse\tfalse"},
                                  {"a text status", "settings\tDONE"},
                                  {"back", "settings\tUNDONE"},
                                  {"none", "plain\tUNDONE"},
                                  {"a tick", "a tick needs the family's records"}});
}

// A round button takes the disc's alpha from its colour, and fades to its active colour while it is pressed.
TEST_F(ScriptTest, ARoundButtonTakesItsColoursAsTheAppsScreensGiveThem) {
    // The alpha comes from the colour when that is a table with an `alpha`, 1 here, and is 0.85
    // when the colour is a # text. A button made without a label has no `text` at all, so a script
    // has to test for nil before using it.
    const auto package = show({{"main.lua", R"(
        local circle_button = require 'circle_button'
        return {new = function()
            local root = (require 'object').new()
            root:add((require 'rectangle').new(480, 854, '#000000'))
            local ready = root:add(circle_button.new('Ready button', 300, 300, {red = 0, green = 0, blue = 1, alpha = 1},
                                                     'Ready', '#ff0000'))
            print('round', ready.colorAlpha, ready.text ~= nil, circle_button.new('Empty', 100, 100).text,
                  circle_button.new('Tinted', 100, 100, '#00ff00').colorAlpha)
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    expectLines(driver.host.log, {{"the alpha of a table, none for a text", "round\t1\ttrue\tnil\t0.85"}});
    // The point is 100 below the centre of a disc with a radius of 150: inside the disc but away
    // from the label, whose letters would disturb the colour. With an alpha of 1 the black behind
    // does not show.
    EXPECT_THAT(pixel({0, 100}), isColor({0, 0, 255}));
    driver.press(kCentre);
    // The pointer stays down while the fade to the active colour runs, as a release would start
    // the way back.
    driver.pass(500ms);
    EXPECT_THAT(pixel({0, 100}), isColor(kRed));
    driver.release();
}

// Each kind's pair of faces stays decoded for the toggles made later, until the next call for that kind.
TEST_F(ScriptTest, ATogglesFacesAreLoadedOnceForAList) {
    // `expired` tells whether something still holds the texture, and asking does not keep it
    // alive. The script makes no toggle, so a face that is live here is held by the preloading
    // alone.
    const auto live = [](const char* face) { return !scene::GlResources::instance().assetTexture(face).expired(); };
    const auto package = show({{"main.lua", R"(
        local togglebutton = require 'togglebutton'
        togglebutton.settype('tick', 'settings')
        togglebutton.settype('tick')
        togglebutton.settype('switch')
        return {new = function() return (require 'object').new() end}
    )"}});
    ASSERT_TRUE(package);
    // Both tick pictures are live after two calls, so the settings ticks and the plain ticks count
    // as separate kinds and do not replace each other's faces.
    EXPECT_TRUE(live("content/settings_tick.png"));
    EXPECT_TRUE(live("content/toggleDone_yes.png"));
    EXPECT_FALSE(live("content/switch_on.png")) << "a switch's faces are not preloaded";
}

// The open height is the button's 100 plus the panel's 200. The button covers -50 to 50 round the
// centre and stays there, so the open panel covers 50 to 250 and the point at 150 is its middle.
TEST_F(ScriptTest, ADropdownFoldsItsPanelOutUnderItsButton) {
    const auto package = show({{"main.lua", R"(
        return {new = function()
            local root = (require 'object').new()
            local button = (require 'focusable').new('button', 480, 100)
            button:add((require 'rectangle').new(480, 100, '#0000ff'))
            local fold = root:add((require 'dropdown').new(button, (require 'rectangle').new(480, 200, '#ff0000'), false, 100))
            print('heights', fold.closeHeight, fold.openHeight, fold.moving)
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    expectLines(driver.host.log, {{"its heights", "heights\t100\t300\tfalse"}});
    // Black before the tap shows that the closed panel is not drawn below the button, and not
    // merely that the heights are right.
    EXPECT_THAT(pixel({0, 150}), isColor({0, 0, 0}));
    driver.tap(kCentre);
    driver.pass(200ms);
    EXPECT_THAT(pixel({0, 150}), isColor(kRed));
}

// They need no fonts of the app's: the parent context gives theirs.
TEST_F(ScriptTest, TheDialogsTellTheirOwnerWhatWasChosen) {
    // With a font library present the dialogs might take their fonts from it, and the test would
    // say nothing about the parent context. The check stops the test at once in that case.
    ASSERT_FALSE(widgets::FontLibrary::hasInstance());
    // The `options` table is the script's own and grows: the dialog appends a cancel row, so two
    // entries become three and the last bears the parent's translation. A caller that uses the
    // same table for a second dialog has to reckon with that. `row.data` is the entry itself, not
    // a copy.
    auto package = show({{"main.lua", R"(
        local multi_choice_alert = require 'multi_choice_alert'
        return {new = function()
            local font = (require 'fonts').defaultFont()
            local parent = {translations = {cancel = 'Loobu'}, fonts = {helvetica_thin = font}}
            local root = (require 'object').new()
            local options = {{title = 'First', number = 1}, {title = 'Second', number = 2}}
            local list = root:add(multi_choice_alert.new(parent, 'Pick one', options))
            print('options', #options, options[3].title, options[3].action)
            list.hasClicked = function(row)
                print('row', row.index, row.data.title, row.data.number, row.data == options[row.index],
                      row.text.size.width > 0)
            end
            -- The box holds its background, the message and its divider before the rows.
            list.optionClicked(list.children[1].children[2].children[4])
            print('not a row', pcall(list.optionClicked, root))
            local bare = {translations = {cancel = 'Cancel'}}
            print('without fonts', getmetatable(multi_choice_alert.new(bare, 'Pick', {{title = 'One'}})))
            bare.fonts = {helvetica_thin = 'thin'}
            print('not a font', pcall(multi_choice_alert.new, bare, 'Pick', {{title = 'One'}}))
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    // `children[4]` is the first row, since three other nodes come before it in the box, so the
    // owner's direct call to `optionClicked` prints row 1 without a tap. A parent without `fonts`
    // gets the host's font, but a `helvetica_thin` that is not a font raises an error instead of
    // falling back.
    expectLines(driver.host.log, {{"the cancel row", "options\t3\tLoobu\tcancel"},
                                  {"the host's font", "without fonts\tmulti_choice_alert"},
                                  {"a font that is none", "not a font\tfalse"},
                                  {"a row clicked by the owner", "row\t1\tFirst\t1\ttrue\ttrue"},
                                  {"another node", "not a row\tfalse"}});
    look("TheOptionList");
    // Real taps on the shown texts now take the same path to `hasClicked` as the direct call did.
    // The cancel row reaches the owner like the others, with index 3 and no `number`.
    driver.tapText("Second");
    driver.tapText("Loobu");
    expectLines(driver.host.log,
                {{"the row's node", "row\t2\tSecond\t2\ttrue\ttrue"}, {"cancel", "row\t3\tLoobu\tnil\ttrue\ttrue"}});

    package = show({{"main.lua", R"(
        return {new = function()
            local notice = (require 'full_alert').new({fonts = {}}, 'No connection', 'Exit', 'Retry')
            print('buttons', notice.alert.alertbox.option2 == notice.option2, notice.alert.alertbox.option1.identifier)
            notice.optionChosen = function(label, index)
                print('chosen', label, index)
                notice.newText('Trying again')
            end
            return notice
        end}
    )"}});
    ASSERT_TRUE(package);
    // The button shows its label in capitals, so the tap looks for "RETRY", while `optionChosen`
    // receives "Retry" as the script wrote it.
    driver.tapText("RETRY");
    driver.frame();
    expectLines(driver.host.log, {{"the buttons where the owner looks", "buttons\ttrue\timage(Exit button)"},
                                  {"the second button", "chosen\tRetry\t2"}});
    // The callback replaced the message while the notice was open. The search goes through the
    // tree's shown texts, so it does not depend on where the message stands in the notice.
    EXPECT_TRUE(driver.findIf([](const scene::Node& node) { return node.shownText() == "Trying again"; }));
    look();
}

// A package as the app's own screens are written, which uses each of these modules once.
TEST_F(ScriptTest, APackageInTheAppsOwnStyleShowsTheWidgetsAndDrawingModules) {
    const std::string photo = test::pngOf(test::plainPicture({120, 80}, {255, 160, 0}));
    // The script leans on several orders. The layer is drawn once by `updateFbo` before its
    // updates are turned off, so its view has something to show, and `self.layer` keeps a
    // reference to it, because only the view is in the tree. The background is added first, so
    // that everything else is drawn over it.
    const auto package = show({{"sheet.png", shadedSheet()}, {"photo.png", photo}, {"main.lua", R"(
        local object, rectangle, image = require 'object', require 'rectangle', require 'image'
        local circle, circle_outline = require 'circle', require 'circle_outline'
        local image_ref, image_copy, image_mirror = require 'image_ref', require 'image_copy', require 'image_mirror'
        local fbo_object, fbo_ref = require 'fbo_object', require 'fbo_ref'
        local button, button_ref = require 'button', require 'button_ref'
        local sprite, loading, scrollable = require 'sprite', require 'loading', require 'scrollable'
        local masked_scrollable, carousel, dropdown = require 'masked_scrollable', require 'carousel', require 'dropdown'
        local togglebutton, fonts, bitmap, arrays = require 'togglebutton', require 'fonts', require 'bitmap', require 'arrays'
        local matrix2, mat4, vec4 = require 'matrix2', require 'mat4', require 'vec4'

        local M = {}

        local function place(node, x, y)
            node.position.x, node.position.y = x, y
            return node
        end

        function M.new()
            local self = object.new('showcase')
            self:add(rectangle.new(screenWidth, screenHeight, '#1f0f20'))

            local ok = self:add(circle.new('OK button', 100, 100, '#00CC66', true))
            place(ok, -150, -330)
            local face = self:add(circle.new('face', 120, 120, {red = 0.9, green = 0.4, blue = 0.6}, false, true))
            face.position.y = -330
            local ring = self:add(circle_outline.new('Unseen', 60, 60, '#ffffff', false))
            ring.position.x = 150
            ring.position.y = -330

            local sheet = sprite.newSheet('sheet.png', 4, 2)
            local once = self:add(sprite.newFromSheet(sheet, false))
            once:setScale(2, 2)
            place(once, -200, -180)
            once:start()
            place(self:add(sprite.new('sheet.png', 4, 2)), -130, -180):setScale(2, 2)

            local picture = image.new('photo.png')
            local shared = self:add(image_ref.new(picture))
            place(shared, -20, -190)
            local flipped = self:add(image_copy.new(picture))
            flipped.setScale(flipped, 0.5, 0.5)
            place(flipped, 100, -210)

            local label = bitmap.newWithSize(160, 40)
            label:clear(40, 40, 90)
            fonts.renderText('pixels', 8, 30, fonts.defaultFont(), 28, label)
            local pixels = label:getPixelData()
            local copy = arrays.newIntArray(pixels.length)
            local white = 0
            for i = 0, pixels.length - 1 do
                copy.data[i] = pixels.data[i]
                if pixels.data[i] == -1 then white = white + 1 end
            end
            print('pixels read', white > 0, copy.data[0] == pixels.data[0])
            local mirrored = self:add(image_mirror.new(label))
            place(mirrored, 150, -120)
            place(self:add(image.new(label)), 150, -160)

            local layer = fbo_object.new('layer', 80, 80)
            layer:add(circle.new('dot', 60, 60, '#FF6319'))
            layer:updateFbo()
            layer.fboUpdatesDisabled = true
            local view = self:add(fbo_ref.new(layer))
            place(view, -170, -60)
            self.layer = layer

            local icon = self:add(button.new(picture))
            icon:setScale(0.4, 0.4)
            place(icon, -60, -60)
            local dimmed = self:add(button_ref.new(icon))
            dimmed:setScale(0.4, 0.4)
            dimmed.blackness = 0.4
            place(dimmed, 0, -60)

            self.spinner = self:add(loading.new('Loading', true, false))
            place(self.spinner, 120, -40)

            local pages = self:add(carousel.new('pages', 480, 160))
            pages.position.y = 110
            pages:setTransition(carousel.coverflow)
            for i, colour in ipairs({'#00B38B', '#FF6319', '#C7C2BA'}) do
                local page = pages:add(rectangle.new(300, 140, colour))
                page.index = i
                function page:load_content() self.content = true end
                function page:unload_content() self.content = nil end
            end
            pages.itemsize = 240
            pages:moveto(1, true)

            local list = self:add(scrollable.new('list', 200, 160))
            place(list, -120, 300)
            list.contentsize = {width = 200, height = 400}
            for i = 1, 4 do
                local row = list:add(object.new('row ' .. i, 200, 90))
                row.position.y = -35 + (i - 1) * 100
                row.loaded = false
                function row:load_content()
                    self.loaded = true
                    self:add(rectangle.new(180, 80, shallowCopy({red = 0.2 * i, green = 0.3, blue = 0.8})))
                end
                function row:unload_content() self.loaded = false end
            end

            local fading = self:add(masked_scrollable.new('fading', 120, 160))
            place(fading, 60, 300)
            fading:add(rectangle.new(120, 160, '#' .. rgb2hex({red = 1, green = 1, blue = 1})))

            local settings = self:add(togglebutton.new({status = true}, 'switch'))
            place(settings, 180, 250)
            function settings.hasClicked(item) print('switched', item.status) end

            local head = (require 'focusable').new('head', 120, 40)
            head:add(rectangle.new(120, 40, '#00CC66'))
            local fold = self:add(dropdown.new(head, rectangle.new(120, 60, '#FF6319')))
            place(fold, 170, 330)

            local m = matrix2.identity()
            matrix2.translate(m, 1, 2, 3)
            local buffer = mat4.zero()
            mat4.set(buffer, m.cols)
            print('helpers', buffer.cols[3][1], vec4.one().cols[3], recursive_compare(shallowCopy(m), m),
                  string.uppercase(('  ok  '):trim()))
            return self
        end

        return M
    )"}});
    ASSERT_TRUE(package);
    // A second is more than the eight sprite frames need at 35 ms each, 280 ms in all, so the
    // sprite that plays once is over, while the looping one beside it is still running.
    driver.pass(1s);
    expectLines(driver.host.log, {{"a pixel read through getPixelData", "pixels read\ttrue\ttrue"},
                                  {"the helpers", "helpers\t2\t1\ttrue\tOK"}});
    // The sprite has played once and shows nothing now; its place shows the background.
    EXPECT_THAT(pixel({-200, -180}), isColor({31, 15, 32}));
    // The toggle stands at (180, 250) and starts with the status true, so one tap gives false. It
    // reaches `hasClicked` although many other nodes are on the screen.
    driver.tap(kCentre + Point{180, 250});
    expectLines(driver.host.log, {{"the switch", "switched\tfalse"}});
    driver.pass(300ms);
    look();
}

// Each refusal is the script's error, which it can catch, and the package goes on.
TEST_F(ScriptTest, TheNewModulesRefuseWhatTheyCannotDo) {
    // Each is a statement.
    constexpr std::pair<const char*, const char*> kCases[] = {
        {"local _ = arrays.newIntArray(4).data[4]", "Index out of bounds: 4"},
        {"local _ = arrays.newIntArray(4).data[-1]", "Index out of bounds: -1"},
        {"local _ = arrays.newIntArray(4).data[1.5]", "Index out of bounds: 1.5"},
        {"local _ = arrays.newIntArray(4).data.x", "Index should be a number"},
        {"arrays.newIntArray(4).data[0] = 'x'", "Value should be a number"},
        {"arrays.newIntArray(4).data[0] = 2^40", "bad argument #3"},
        {"print('refused', arrays.newIntArray(0))", "refused\tnil\tParameter #1 should be a positive integer."},
        {"print('refused', arrays.newIntArray(-3))", "refused\tnil\tParameter #1 should be a positive integer."},
        {"print('refused', arrays.newIntArray('4'))", "refused\tnil\tParameter #1 should be a number."},
        {"fonts.measureText('x', (require 'fonts').defaultFont(), 1/0)", "bad argument #3 to 'measureText'"},
        {"fonts.renderText('x', 0, 0, nil, 1e6, bitmap.newWithSize(2, 2))", "bad argument #5 to 'renderText'"},
        {"fonts.measureText(('x'):rep((1 << 20) + 1), (require 'fonts').defaultFont(), 20)",
         "is longer than a line can be"},
        {"fonts.getCharacterCount(('x'):rep(1025), nil, 20, 100)", "a text of at most 1024 bytes"},
        // Each text is as long as a line can be at its size, whichever argument gives the size.
        {"fonts.measureSubText(('x'):rep(120000), 1, 120000, (require 'fonts').defaultFont(), 20)",
         "at size 20 is longer than a line can be"},
        {"fonts.renderText(('x'):rep(120000), 0, 0, nil, 20, bitmap.newWithSize(2, 2))", "at size 20 is longer"},
        {"fonts.getCharacterCount(('x'):rep(1000), nil, 2048, 100)", "at size 2048 is longer than a line can be"},
        {"fonts.getCharacterCount('x', nil, 20, 0/0)", "bad argument #4 to 'getCharacterCount' (a width in pixels)"},
        {"fonts.measureSubText('x', 0, 1, (require 'fonts').defaultFont(), 20)", "bad argument #2 to 'measureSubText'"},
        {"fonts.copyWithStyle(fonts.defaultFont(), 4)", "bad argument #2 to 'copyWithStyle'"},
        {"sprite.newSheet('none.png', 2000, 1)", "bad argument #2 to 'newSheet'"},
        {"sprite.newSheet('none.png', 64, 64)", "a sheet of at most 1024 frames"},
        {"sprite.newFromSheet(sprite.newSheet('none.png', 1, 1), true, 1, 0)", "bad argument #4 to 'newFromSheet'"},
        {"matrix2.mul(matrix2.identity(), {cols = {{1}}})", "four columns of four numbers"},
        {"(require 'circle').new()", "bad argument #1 to 'new' (number expected, got no value)"},
        {"(require 'carousel').new():getItem(1.5)", "to 'getItem' (a whole number)"},
        {"rgb2hex({red = 2, green = 0, blue = 0})", "red should be a number from 0 to 255"},
        {"local t = {} t.t = t shallowCopy(t)", "tables nested more than 200 deep"},
        {"local a, b = {}, {} a.a, b.a = a, b recursive_compare(a, b)", "tables nested more than 200 deep"},
    };
    // A sheet whose picture is missing is logged but does not raise: `newSheet('none.png', 1, 1)`
    // still returns a sheet, and the case that uses it fails on its start frame of 0 instead.
    driver.host.log.allowError("sprite sheet could not be loaded");
    std::string body;
    // Each statement gets a function and a `pcall` of its own, so one error does not keep the next
    // case from running. `select(2, ...)` drops the status and leaves the message. The
    // `newIntArray` cases with a bad length do not raise; they return nil and a message, which is
    // why those statements print their result themselves.
    for (const auto& [call, error] : kCases)
        body += fmt::format("print('case', select(2, pcall(function() {} end)))\n", call);
    // Doubled braces stand for single ones in the script. The body goes in as an argument, so the
    // braces of the Lua tables in it are not read as places to fill.
    const auto package = show({{"main.lua", fmt::format(R"(
        local arrays, fonts, bitmap, sprite, matrix2 = require 'arrays', require 'fonts', require 'bitmap',
            require 'sprite', require 'matrix2'
        return {{new = function()
            {}
            print('went on')
            return (require 'object').new()
        end}}
    )",
                                                        body)}});
    ASSERT_TRUE(package);
    // A failure is reported under the statement that caused it, since the statement itself serves
    // as the description.
    for (const auto& [call, error] : kCases)
        expectLines(driver.host.log, {{call, error}});
    // This line comes after the last case in the script, so it appears only if none of the errors
    // got out of its `pcall`.
    EXPECT_TRUE(driver.host.log.contains("went on"));
}

} // namespace
} // namespace vosa::script

namespace vosa::script {
namespace {

// The work of these modules counts in the package's budget: the host's layouts of a text, and the elements of arrays.
TEST_F(ScriptTest, TheModulesWorkCountsInThePackagesBudget) {
    // The memory rows have time to spare, so that a slow machine meets their bound first.
    constexpr PackageLimits kMemoryFirst{
        .instructions = 2'000'000'000, .time = std::chrono::seconds(60), .memory = std::size_t{64} << 20};
    // The rows without limits take the defaults through the member's initialiser. The memory rows
    // go past 64 MiB, which is 67108864 bytes: 20 million elements of four bytes are 80000000, and
    // a copy of 2048 x 2048 pixels is 16 MiB, so eight are twice the bound. The copies are kept in
    // `t`, because otherwise the collector could free each before the next is made.
    const struct {
        const char* body;
        const char* error;
        PackageLimits limits = {};
    } cases[] = {
        {"local s = ('x'):rep(50000) for i = 1, 100 do (require 'fonts').measureText(s, (require "
         "'fonts').defaultFont(), 20) end",
         "ran past its"},
        {"local t = {} for i = 1, 40 do t[i] = (require 'fonts').getCharacterCount(('x'):rep(1024), nil, 20, 1/0) end",
         "ran past its"},
        {"(require 'arrays').newIntArray(20e6)", "ran past its 64 MiB of memory", kMemoryFirst},
        {"local b = (require 'bitmap').newWithSize(2048, 2048) local t = {} for i = 1, 8 do t[i] = b:getPixelData() "
         "end",
         "ran past its 64 MiB of memory", kMemoryFirst},
    };
    for (const auto& [body, error, limits] : cases) {
        // The limits are set before `run`, so that they hold for the package it starts, and are
        // set anew for each row, or one row's would carry over to the next.
        runtime.limits = limits;
        driver.frame(); // a frame of its own, whose budget the row before has not spent
        const auto running = run({{"main.lua", fmt::format("return {{new = function() {} end}}", body)}});
        // The body is run by the package's `new`, and going past a limit there makes `run` itself
        // fail. The error may be read only once it is known that there is no package, so this
        // check ends the test if there is one.
        ASSERT_FALSE(running) << body;
        EXPECT_THAT(running.error(), testing::HasSubstr(error)) << body;
    }
}

} // namespace
} // namespace vosa::script
