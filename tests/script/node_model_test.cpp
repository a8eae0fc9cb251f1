/*
 * Runs small Lua packages through the test driver and checks that scene nodes and the modules
 * around them behave towards a script as the app's own screens expect. Each test hands `show` a
 * set of named files, lets `main.lua` build its nodes in `new`, and then judges by the
 * tab-separated lines that the script printed to the driver's log and by the colours of single
 * pixels, given as offsets from the window's centre. Between those checks the driver passes time
 * and sends input, so the order of its calls is part of each test: tweens set up in the
 * constructor end between them.
 */
#include "script/script_test.h"

namespace vosa::script {
namespace {

using testing::HasSubstr;

// Black, which a pixel keeps where no node paints; it is read at the centre to show that a removed
// child is no longer drawn.
constexpr host::Rgba kBackground{0, 0, 0};

// A package written as the app's own screens are: a container whose `add` sends children into an inner node, a child
// taken out of `children` by hand, geometry read through the node's operations, a colour tweened in place, and
// protected calls whose success it tests.
TEST_F(ScriptTest, APackageReplacesAddEditsItsChildrenTweensAColourAndTestsAPcall) {
    // The constructor leaves the root with three children: `cover` is taken out again, `under`
    // goes in front of the box and `tinted` goes last. `table.insert` at 1 first copies the box
    // from place 1 to place 2 and only then writes the new child, so for a moment the same node
    // stands in the list twice, which the list has to accept. `table.remove` on an empty list
    // reads and clears place 0, and that must not raise either.
    const auto package = show({{"main.lua", R"(
        local object = require 'object'
        local rectangle = require 'rectangle'
        return {new = function()
            local root = object.new('package')
            local box = root:add(object.new('box', 200, 200))
            box.inner = box:add(object.new('inner'))
            box.inner.position.x = 100
            box.add = function(self, child, index) return self.inner:add(child, index) end
            local red = box:add(rectangle.new(40, 40, {1, 0, 0}))

            local cover = root:add(rectangle.new(60, 60, '#00ff00'))
            table.remove(root.children, #root.children)
            table.insert(root.children, 1, object.new('under'))
            table.remove(object.new().children)

            local tinted = root:add(rectangle.new(40, 40, '#000000'))
            tinted.position.x = -100
            tinted.color.blue = 1
            tinted.anim:animate(tinted.color, {green = 1, time = 500, start = 200})

            local names = {}
            for i, child in ipairs(root.children) do names[i] = child.identifier end
            print('tree', red.parent == box.inner, box.inner.parent == box, root.parent, #root.children,
                  table.concat(names, ','), #box.inner.children, cover.parent == root,
                  root.children[2.0] == root.children[2], root.children['2'])
            print('geometry', red:width(), red:x(), red:y(), red:absolutex(), red:right(), box:top(), red:depth())
            red.scale.x = 2
            print('scaled', red:width(), red:left(), red:absolutescalex())

            local ok, one, two = pcall(function() return 1, 2 end)
            local resumed = coroutine.wrap(function()
                return select('#', pcall(function() coroutine.yield() end))
            end)
            resumed()
            print('pcall', ok, one, two, select('#', pcall(function() end)), resumed())
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    // Red was added to the box but hangs below `inner`, because the replaced `add` sent it there;
    // `inner` itself went in before the replacement and so hangs below the box. A float key with a
    // whole value finds the same child as the integer, as in a plain Lua table, while the string
    // '2' finds nothing.
    EXPECT_TRUE(driver.host.log.contains("tree\ttrue\ttrue\tnil\t3\tunder,box,rectangle(40x40)\t1\tfalse\ttrue\tnil"));
    // Edges lie around a node's own position: red is 40 wide at 0, so its right edge is 20, and
    // the box, 200 high, has its top at -100. Only `absolutex` counts the 100 of `inner`. The
    // depth of 4 counts red, `inner`, the box and the root.
    EXPECT_TRUE(driver.host.log.contains("geometry\t40\t0\t0\t100\t20\t-100\t4"));
    // Doubling the scale widens red around its centre, so the left edge moves from -20 to -40.
    EXPECT_TRUE(driver.host.log.contains("scaled\t80\t-40\t2"));
    // The last two numbers count results: a `pcall` of a function that returns nothing gives
    // exactly one value, `true`, and it does so too when the function yields in a coroutine and is
    // resumed later.
    EXPECT_TRUE(driver.host.log.contains("pcall\ttrue\t1\t2\t1\t1"));
    EXPECT_THAT(pixel({100, 0}), isColor(kRed));
    // The green cover, 60 units square, would show here if `table.remove` had changed only a copy
    // of the children.
    EXPECT_THAT(pixel(), isColor(kBackground));
    EXPECT_THAT(pixel({-100, 0}), isColor({0, 0, 255}));
    // The tween waits 200 ms and runs for 500, so it is over at 700. Blue is not among its targets
    // and stays at 1 while green rises, which turns blue into cyan.
    driver.pass(800ms);
    EXPECT_THAT(pixel({-100, 0}), isColor({0, 255, 255}));
    look();
}

// What the app calls on a node, from a finger, the back key, a key, a pause or its own code, reaches the function that
// the package put in place of the operation; one that calls the operation it replaced passes the event on, and nil
// restores it.
TEST_F(ScriptTest, TheAppCallsTheOperationsThatANodeReplaced) {
    // `root.add` is replaced only after both nodes were added, so those two went in through the
    // built-in operation. `own` is read from `passing` before its press is replaced, and the same
    // function must come back from `closed.press` once nil was assigned. The tween on the root
    // serves as a clock for that: it ends after two seconds, later than the first tap and before
    // the last.
    const auto package = show({{"main.lua", R"(
        local object = require 'object'
        return {new = function()
            local root = object.new('root')
            local closed = root:add(object.new('closed'))
            local passing = root:add(object.new('passing'))
            for _, node in ipairs({closed, passing}) do
                local child = node:add(object.new(node.identifier .. ' child'))
                child.relativePress = function(self) print('told', self.identifier) end
            end
            function closed:press(x, y) print('press', self.identifier, x, y) end
            local own = passing.press
            function passing:press(x, y)
                print('press', self.identifier)
                own(self, x, y)
            end
            function closed:swipe(direction)
                print('swipe', direction.x > 0, direction.y == 0)
                return false
            end
            function closed:back() print('back') return true end
            function closed:keydown(key) print('key', key.code, key.text) end
            function passing:keyPressed(key) print('keyPressed', key.code, key.text) end
            function closed:pause() error('no pausing here') end
            function root:resume() print('resume', self.identifier) end
            function root:add(child, position)
                print('add', child.identifier, position)
                return child
            end
            root.anim:animate(root, {timervalue = 1, time = 2000, onComplete = function()
                closed.press = nil
                print('restored', closed.press == own)
            end})
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    package->node()->add(scene::make<scene::Node>("from the app"));
    package->node()->addAt(0, scene::make<scene::Node>("below"));
    // The replaced `add` returns the child without placing it, so the root keeps the two children
    // it had. A plain `add` from the app arrives without a position, as nil, and the app's index 0
    // arrives as 1, because scripts count from one.
    EXPECT_TRUE(driver.host.log.contains("add\tfrom the app\tnil"));
    EXPECT_TRUE(driver.host.log.contains("add\tbelow\t1"));
    EXPECT_EQ(package->node()->children().size(), 2u);
    driver.host.log.expectError("no pausing here");
    // The centre of the window, 480 by 854, is (240, 427), so this tap lands on (250, 432).
    // `press` receives these window coordinates and not an offset from the node.
    driver.tap(kCentre + Point{10, 5});
    EXPECT_TRUE(driver.host.log.contains("press\tclosed\t250\t432"));
    EXPECT_TRUE(driver.host.log.contains("press\tpassing"));
    EXPECT_TRUE(driver.host.log.contains("told\tpassing child"));
    // `closed.press` never calls what it replaced, so its child hears nothing; `passing.press`
    // calls `own`, which carries the event on to the child.
    EXPECT_FALSE(driver.host.log.contains("told\tclosed child"));

    driver.fling(kCentre, kCentre + Point{200, 0});
    EXPECT_TRUE(driver.host.log.contains("swipe\ttrue\ttrue"));
    driver.back();
    EXPECT_TRUE(driver.host.log.contains("back"));
    // One key event reaches `keydown` on the first node and `keyPressed` on the second: either
    // name can be replaced, and a function that returns nothing does not keep the key from the
    // next node.
    driver.key({.code = 29, .text = "a"});
    EXPECT_TRUE(driver.host.log.contains("key\t29\ta"));
    EXPECT_TRUE(driver.host.log.contains("keyPressed\t29\ta"));
    driver.pause();
    // An error in a script's function is logged with the name of the operation and does not reach
    // the app; the resume that follows still arrives at the root.
    EXPECT_TRUE(driver.host.log.contains("ERROR: in pause:"));
    driver.resume();
    EXPECT_TRUE(driver.host.log.contains("resume\troot"));

    // Takes the tween to its end, where nil removes the replaced press, so that the next tap
    // reaches the child of `closed`.
    driver.pass(2s);
    EXPECT_TRUE(driver.host.log.contains("restored\ttrue"));
    driver.tap(kCentre);
    EXPECT_TRUE(driver.host.log.contains("told\tclosed child"));
}

// Rich text in the red that the packed form gives, alpha over blue, green and red: red it is, not blue.
TEST_F(ScriptTest, RichTextIsDrawnInThePackedColour) {
    // As 32 bits, -16776961 is 0xFF0000FF: alpha 255, blue 0, green 0, red 255. Read with red
    // above blue instead, the same number would be an opaque blue, which is why the pixels below
    // are counted for both colours.
    const auto package = show({{"main.lua", R"(
        local bitmap = require 'bitmap'
        local textview_render = require 'textview_render'
        local renderer = textview_render.new()
        return {new = function()
            local canvas = assert(bitmap.newWithSize(200, 60))
            canvas:clear(255, 255, 255)
            local red = -16776961
            local words = assert(renderer:renderHtmlWithShadow('<b>WWWW</b>', 200, red, 0, 40, nil, 1, 0, 0, 0, 0,
                                                               0x19))
            words:renderToBitmap(canvas, 0, 0)
            print('plain', renderer:renderHtml('<b>W</b>', 100, red, 0, 20):getHeight() > 0)
            print('no html', renderer:renderHtml(nil, 100))
            return (require 'image').new(canvas, 'bitmap')
        end}
    )"}});
    ASSERT_TRUE(package);
    look();
    // The scan covers the whole canvas of 200 by 60 around the centre. A pixel counts only if one
    // channel is strong and the other two weak, so the white ground and the pale edges of the
    // letters count for neither colour.
    int red = 0;
    int blue = 0;
    for (int x = -100; x < 100; ++x) {
        for (int y = -30; y < 30; ++y) {
            const host::Rgba seen = driver.pixel(kCentre + Point{double(x), double(y)});
            red += seen.red > 200 && seen.green < 80 && seen.blue < 80;
            blue += seen.blue > 200 && seen.green < 80 && seen.red < 80;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(blue, 0);
    EXPECT_TRUE(driver.host.log.contains("plain\ttrue"));
    // Missing text is answered with nil and a message as the second result; it does not raise.
    EXPECT_TRUE(driver.host.log.contains("no html\tnil\tParameter html is nil"));
}

// An offscreen layer that renders only now and then, or that draws its content live.
TEST_F(ScriptTest, AnOffscreenLayerKeepsItsIntervalAndCanBeBypassed) {
    // Two tweens of `timervalue` act as timers at 100 ms and 1000 ms. The first recolours the face
    // while the layer still waits for its interval; the second stops the layer's updates before it
    // adds green, so the new colour can reach the window only through the bypass.
    const auto package = show({{"main.lua", R"(
        return {new = function()
            local root = (require 'object').new()
            local layer = root:add((require 'fbo_object').new('layer', 100, 100))
            local face = layer:add((require 'rectangle').new(100, 100, '#ff0000'))
            layer.updateInterval = 500
            root.anim:animate(root, {timervalue = 1, time = 100, onComplete = function()
                face.color.red, face.color.blue = 0, 1
            end})
            root.anim:animate(root, {timervalue = 1, time = 1000, onComplete = function()
                layer.fboUpdatesDisabled = true
                face.color.green = 1
                layer:bypassFbo(true)
                print('bypassed', layer.dobypassFbo, layer.updateInterval)
            end})
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    driver.frame();
    EXPECT_THAT(pixel(), isColor(kRed));
    // The face has been blue since 100 ms, but 500 ms have not gone by since the layer's last
    // rendering, so its old red picture still shows. After the next 500 ms it has been rendered
    // again.
    driver.pass(200ms);
    EXPECT_THAT(pixel(), isColor(kRed));
    driver.pass(500ms);
    EXPECT_THAT(pixel(), isColor({0, 0, 255}));
    // Goes past the second timer, at about 1100 ms in all. Blue with green added is cyan, drawn
    // live although the layer no longer updates.
    driver.pass(400ms);
    EXPECT_THAT(pixel(), isColor({0, 255, 255}));
    EXPECT_TRUE(driver.host.log.contains("bypassed\ttrue\t500"));
}

// GL objects come as their names, a texture goes by its name, and a document and an archive's entries come in the
// forms that the app's own modules use.
TEST_F(ScriptTest, ValuesComeInTheFormsOfTheAppsModules) {
    // The page curl accepts the texture's name while the texture exists and refuses the same
    // number once `deleteTexture` has run, so a name is looked up on use. The two calls with 0
    // take the framebuffer and the program out of use again, so the constructor leaves neither
    // bound.
    const auto package = show({{"doc.json", R"({"title": "Hello", "count": 3})"}, {"main.lua", R"(
        local glib, gl, effect_helper = require 'glib', require 'gl', require 'effect_helper'
        return {new = function()
            local picture = assert((require 'bitmap').newWithSize(16, 16))
            local texture = glib.createTexture(picture, 'picture')
            local curl = (require 'pagecurl').new(100, 100, 4, 4, 30, texture)
            gl.glBindTexture(gl.GL_TEXTURE_2D, texture)
            glib.deleteTexture(texture)
            print('texture', math.type(texture), curl ~= nil, select(2, pcall((require 'pagecurl').new, 100, 100, 4, 4,
                                                                                 30, texture)))
            local framebuffer, target = effect_helper.createFramebufferAndTexture(32, 32, true)
            gl.glBindFramebuffer(gl.GL_FRAMEBUFFER, framebuffer)
            gl.glBindFramebuffer(gl.GL_FRAMEBUFFER, 0)
            print('framebuffer', math.type(framebuffer), math.type(target), framebuffer ~= target or true)
            local program = glib.createProgram(
                'attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }',
                'void main() { gl_FragColor = vec4(1.0); }')
            gl.glUseProgram(program)
            gl.glUseProgram(0)
            local record = effect_helper.loadProgram(
                'attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }',
                'void main() { gl_FragColor = vec4(1.0); }', {'a_position'}, {})
            print('program', math.type(program), math.type(record.program), record.a_position_handle)

            local document = (require 'jsonfile').open('doc.json')
            print('document', document.filename, document.json.title, document.json.count,
                  select(2, pcall(document.save, document)))
            print('missing', (require 'jsonfile').open('missing.json').json)
            print('entry', zipfile:readAll('doc.json') ~= nil, select(2, zipfile:readAll('doc.json')))
            print('no entry', zipfile:readAll('absent.json'))

            local camera = (require 'scene').instance().camera
            local layer = (require 'fbo_object').new('layer', 100, 50)
            print('camera', camera.near, camera.far, camera.translateScale == 97 / 6, camera.width,
                  layer.objectContainer:getCamera().width, layer.objectContainer:getCamera().height)
            local node = (require 'object').new()
            node:updateCamera(camera)
            print('no camera', node:getCamera())
            return node
        end}
    )"}});
    ASSERT_TRUE(package);
    const auto& log = driver.host.log;
    EXPECT_TRUE(
        log.contains("texture\tinteger\ttrue\tbad argument #6 to 'pagecurl.new' (no texture of this package has that "
                     "name)"))
        << fmt::format("{}", fmt::join(log.lines(), "\n"));
    EXPECT_TRUE(log.contains("framebuffer\tinteger\tinteger\ttrue"));
    // `loadProgram` returns a record with a field for each listed name plus `_handle`; the only
    // attribute of this shader gets location 0.
    EXPECT_TRUE(log.contains("program\tinteger\tinteger\t0"));
    // The count prints as 3 and not 3.0, so whole numbers in JSON become Lua integers. The line
    // goes on with the message that `save` raised, whose text the next check finds.
    EXPECT_TRUE(log.contains("document\tdoc.json\tHello\t3\t"));
    EXPECT_TRUE(log.contains("a package may not save files"));
    // Opening a document that does not exist still gives a record, with no `json` in it.
    EXPECT_TRUE(log.contains("missing\tnil"));
    // `readAll` has a second result, false for an entry that was read and true for one that is
    // absent.
    EXPECT_TRUE(log.contains("entry\ttrue\tfalse"));
    EXPECT_TRUE(log.contains("no entry\tnil\ttrue"));
    // The scene's camera is as wide as the window, while the one inside an offscreen layer takes
    // the layer's size, 100 by 50.
    EXPECT_TRUE(log.contains("camera\t3\t100\ttrue\t480\t100\t50"));
    EXPECT_TRUE(log.contains("no camera\tnil"));
}

// What a package is told when it edits the tree or a colour wrongly, each caught by `pcall`.
TEST_F(ScriptTest, WrongEditsOfNodesAreRefused) {
    // Every edit works on a node with two children, so place 3 would append and 4 is the first out
    // of range. The 2^40 in the last one is a whole number but does not fit a packed colour of 32
    // bits.
    const struct {
        const char* edit;
        const char* reason;
    } cases[] = {
        {"node.press = 5", "function expected, got number"},
        {"node.children[4] = (require 'object').new()", "out of range"},
        {"node.children[1] = nil", "only the last child may be set to nil"},
        {"node.children[1] = node", "a node cannot be placed below itself"},
        {"table.insert(node.children, 5)", "object expected"},
        {"node.children = {1}", "object expected"},
        {"(require 'rectangle').new(10, 10, '#000000').color.alpha = 1", "a colour has red, green and blue"},
        {"node:updateCamera(nil)", "a camera is needed"},
        {"(require 'fbo_object').new('layer', 10, 10).updateInterval = -1", "out of range"},
        {"(require 'glib').deleteTexture('name')", "texture expected"},
        {"(require 'textview_render').new():renderHtml('x', 100, 2^40)", "out of range"},
    };
    std::string module = "local node = (require 'object').new()\n"
                         "node:add((require 'object').new()) node:add((require 'object').new())\n";
    // Each edit has a `pcall` of its own, so one refusal does not keep the later ones from
    // running. An edit that went through would print a bare "refused", which keeps the lines in
    // step with the cases and fails the check of its reason.
    for (const auto& [edit, reason] : cases)
        module += fmt::format("print('refused', select(2, pcall(function() {} end)))\n", edit);
    module += "print('count', #node.children)\nreturn {new = function() return node end}";
    const auto package = show({{"main.lua", module}});
    ASSERT_TRUE(package);
    const auto lines = driver.host.log.lines();
    std::vector<std::string> refusals;
    for (const std::string& line : lines) {
        if (line.starts_with("refused"))
            refusals.push_back(line);
    }
    // The loop below pairs lines with cases by index, so it may run only if their numbers agree.
    ASSERT_EQ(refusals.size(), std::size(cases));
    for (std::size_t i = 0; i < refusals.size(); ++i)
        EXPECT_THAT(refusals[i], HasSubstr(cases[i].reason)) << cases[i].edit;
    // The refused edits left both children in place.
    EXPECT_TRUE(driver.host.log.contains("count\t2"));
}

// A child goes at a place of the list that its parent's `add` puts it in, a container's inner list included: from the
// first to one past the last. Any other place is refused, not taken as the nearest.
TEST_F(ScriptTest, AChildGoesOnlyWhereItsParentHasAPlace) {
    // Adding at 2 to a list of one tests the place just past the end, and adding at 1 puts a child
    // in front. With three children the places run from 1 to 4, so 0 and 5 are the nearest wrong
    // ones. Some lists hold a wrapper around the child, hence `child.child or child`. The length
    // is read after the refusals, so a refused child that slipped in would make it 4.
    const auto package = show({{"main.lua", R"(
        local object = require 'object'
        return {new = function()
        local function inner(name) return function(node) return node[name].children end end
        local parents = {
            {'object', object.new('plain'), function(node) return node.children end},
            {'fbo_object', (require 'fbo_object').new('layer', 16, 16), inner('objectContainer')},
            {'scrollable', (require 'scrollable').new('list', 100, 100), inner('instance')},
            {'masked_scrollable', (require 'masked_scrollable').new('masked', 100, 100), inner('instance')},
            {'carousel', (require 'carousel').new('row', 100, 100), inner('itemcontainer')},
            {'carousel_vertical', (require 'carousel_vertical').new('column', 100, 100), inner('itemcontainer')},
            {'carousel_timepicker', (require 'carousel_timepicker').new('wheel', 100, 100), inner('itemcontainer')},
        }
        for _, parent in ipairs(parents) do
            local name, node, children = table.unpack(parent)
            node:add(object.new('second'))
            node:add(object.new('third'), 2)
            node:add(object.new('first'), 1)
            local order, refused = {}, {}
            for i, child in ipairs(children(node)) do order[i] = (child.child or child).identifier end
            for _, index in ipairs({0, 5, 2^53, 2.5}) do
                refused[#refused + 1] = select(2, pcall(node.add, node, object.new('refused'), index))
            end
            print(name, table.concat(order, ','), #children(node), table.concat(refused, '|'))
        end
        return object.new()
        end}
    )"}});
    ASSERT_TRUE(package);
    const auto lines = driver.host.log.lines();
    for (const char* parent : {"object", "fbo_object", "scrollable", "masked_scrollable", "carousel",
                               "carousel_vertical", "carousel_timepicker"}) {
        SCOPED_TRACE(parent);
        // The tab after the name keeps "carousel" from matching the line of "carousel_vertical".
        const auto line = std::ranges::find_if(
            lines, [&](const std::string& logged) { return logged.starts_with(std::string(parent) + "\t"); });
        ASSERT_NE(line, lines.end());
        EXPECT_THAT(*line, HasSubstr("\tfirst,second,third\t3\t"));
        // 2^53 is a float, which Lua prints with 14 significant digits, as 9.007199254741e+15.
        for (const char* refusal :
             {"out of range: 0 is not from 1 to 4", "out of range: 5 is not from 1 to 4",
              "out of range: 9.007199254741e+15 is not from 1 to 4", "out of range: 2.5 is not a whole number"})
            EXPECT_THAT(*line, HasSubstr(refusal));
    }
}

} // namespace
} // namespace vosa::script
