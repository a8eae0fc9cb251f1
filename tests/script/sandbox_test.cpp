#include "content/packages/zip_object.h"
#include "host/filesystem.h"
#include "host/fonts.h"
#include "lua/state.h"
#include "scene/circle.h"
#include "scene/gl/gl_resources.h"
#include "scene/gl/glib.h"
#include "scene/gl/texture.h"
#include "scene/image.h"
#include "scene/label.h"
#include "scene/rectangle.h"
#include "scene/scene.h"
#include "script/script_test.h"
#include "widgets/containers/lazy_loader.h"
#include "widgets/controls/circle_button.h"
#include "widgets/dialogs/full_alert.h"

#include <lua.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace vosa::script {
namespace {

using testing::HasSubstr;

// A module that runs its checks in its constructor.
std::string checking(std::string_view body) {
    return fmt::format("return {{new = function()\n{}\nreturn (require 'object').new() end}}", body);
}

// Finds the app's node of that identifier among the root's children, as `node`.
std::string appNode(std::string_view identifier) {
    return fmt::format("local node for _, child in ipairs((require 'scene').instance().scenestack[1].children) do if "
                       "child.identifier == '{}' then node = child end end assert(node); ",
                       identifier);
}

TEST_F(ScriptTest, RequireFindsBoundModulesAndThenThePackagesFiles) {
    const auto package = show({{"lib/twice.raw", "count = (count or 0) + 1 return {from = 'raw'}"},
                               {"lib/twice.lua", "return {from = 'lua'}"},
                               {"plain.lua", "loaded = true"},
                               {"broken.lua", "return {"},
                               {"main.lua", checking(R"(
        assert(require('lib/twice').from == 'raw')
        assert(require('lib.twice') ~= require('lib/twice') and count == 2)
        assert(require('lib/twice') == require('lib/twice') and count == 2)
        assert(require('plain') == true and loaded)
        assert(type(require('image').new) == 'function')
        print(select(2, pcall(require, 'broken')))
        print(select(2, pcall(require, 'absent')))
        print('a', nil, 1.5, true, nil)
        print()
    )")}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains("Loading broken ('broken.lua') failed: broken.lua:1: unexpected symbol"));
    EXPECT_TRUE(driver.host.log.contains("module 'absent' not found:\n\tno field package.preload['absent']\n\tno file "
                                         "'absent.raw'\n\tno file 'absent.lua'"));
    EXPECT_TRUE(driver.host.log.contains("a\tnil\t1.5\ttrue\tnil"));
    EXPECT_THAT(driver.host.log.lines(), testing::Contains(""));
}

// Each must fail to build, with the reason in its message, and leave everything as it was.
TEST_F(ScriptTest, AHostilePackageFailsCleanly) {
    const struct {
        std::string module;
        const char* reason;
    } cases[] = {
        {checking("io.open('stolen', 'w')"), "attempt to index a nil value (global 'io')"},
        {checking("os.remove('keep')"), "global 'os'"},
        {checking("debug.getinfo(1)"), "global 'debug'"},
        {checking("package.loadlib('x', 'y')"), "global 'package'"},
        {checking("require 'io'"), "module 'io' not found"},
        {checking("dofile('keep')"), "global 'dofile'"},
        {checking("loadfile('keep')"), "global 'loadfile'"},
        {checking("assert(load(string.dump(function() end), 'x', 'b'))"), "attempt to load a binary chunk"},
        {"\x1bLua\x54", "attempt to load a binary chunk"},
        {"return 5", "the module has no constructor"},
        {"return {new = function() error('refused') end}", "main.lua:1: refused"},
        {"return {new = function() end}", "the constructor gave no node"},
        {"return {new = function() return {} end}", "the constructor gave no node"},
        {checking("(require 'matrix').fromRows({1, 2, 3, 4})"), "fromRows takes four rows"},
        {checking("(require 'object').new():add(nil)"), "a node is needed"},
        // The passes over the tree recurse: it has no cycles, and a bounded depth, however it is built.
        {checking("local n = (require 'object').new() n:add(n)"), "a node cannot be placed below itself"},
        {checking("local o = require 'object' local a, b = o.new(), o.new() a.children = {b} b.children = {a}"),
         "a node cannot be placed below itself"},
        {checking("local o = require 'object' local a, b = o.new(), o.new() a:add(b) b.children[1] = a"),
         "a node cannot be placed below itself"},
        {checking("local o = require 'object' local top = o.new() for i = 1, 2000 do local n = o.new() n:add(top) "
                  "top = n end"),
         "a tree of nodes may be at most 1000 deep"},
        {checking("local o = require 'object' local n = o.new() for i = 1, 2000 do local c = o.new() n:add(c) n = c "
                  "end"),
         "a tree of nodes may be at most 1000 deep"},
        // Of the app's nodes, a package changes nothing but what it hung on them.
        {checking("(require 'scene').instance().scenestack[1]:unload()"), "unload only the nodes that it made"},
        {checking("(require 'scene').instance().scenestack[1]:removeSelf()"), "remove only the nodes that it made"},
        {checking("(require 'scene').instance().scenestack[1].children = {}"), "take off only the nodes that it made"},
        {checking("local root = (require 'scene').instance().scenestack[1] root.children[#root.children] = nil"),
         "take off only the nodes that it made"},
        {checking("(require 'object').new():add((require 'scene').instance().scenestack[1])"),
         "place only the nodes that it made"},
        // It reads them, but writes none of their fields, records or widgets, and calls none of their changes.
        {checking("(require 'scene').instance().scenestack[1].active = false"), "change only the nodes that it made"},
        {checking("(require 'scene').instance().scenestack[1].identifier = 'taken'"), "change only the nodes"},
        {checking("(require 'scene').instance().scenestack[1].position.x = 100"), "change only the nodes"},
        {checking("local p = (require 'scene').instance().scenestack[1].scale p.x = 2"), "change only the nodes"},
        {checking("(require 'scene').instance().scenestack[1]:hide()"), "change only the nodes that it made"},
        {checking("(require 'scene').instance().scenestack[1]:deactivate()"), "change only the nodes"},
        {checking("local root = (require 'scene').instance().scenestack[1] root.anim:animate(root, "
                  "{timervalue = 1, time = 0})"),
         "change only the nodes that it made"},
        {checking("local root = (require 'scene').instance().scenestack[1]; (require 'object').new().anim:animate("
                  "root.position, {x = 300, time = 0})"),
         "change only the nodes that it made"},
        {checking(appNode("app rectangle") + "print(node.color.red, node:width()) node.color.red = 1"),
         "change only the nodes that it made"},
        {checking(appNode("app text") + "print(node.text) node:settext('taken')"), "change only the nodes"},
        {checking(appNode("app round button") + "print(node.color.red) node.color.red = 1"), "change only the nodes"},
        {checking(appNode("app alert") + "local newText = node.newText newText('taken')"), "change only the nodes"},
        // A carousel places its items as `add` does, and a dropdown takes over its button and panel.
        {checking("local c = (require 'carousel').new() c:add(c)"), "a node cannot be placed below itself"},
        {checking("local c = (require 'carousel').new() c:add(c.itemcontainer)"),
         "a node cannot be placed below itself"},
        // A layer's content is linked to the layer only while it draws or takes an event, and a node that has a camera
        // of its own to the node that holds it not at all.
        {checking("local f = (require 'fbo_object').new() f:add(f)"), "a node cannot be placed below itself"},
        {checking("local f, n = (require 'fbo_object').new(), (require 'object').new() n:add(f) f:add(n)"),
         "a node cannot be placed below itself"},
        {checking("local o = require 'object' local a, b = o.new(), o.new() a:add(b) "
                  "b:setCamera((require 'scene').instance().camera) b:add(a)"),
         "a node cannot be placed below itself"},
        {checking("local o, camera = require 'object', (require 'scene').instance().camera local n = o.new() "
                  "for i = 1, 2000 do local c = o.new() n:add(c) c:setCamera(camera) n = c end"),
         "a tree of nodes may be at most 1000 deep"},
        {checking(appNode("app rectangle") + "(require 'carousel').new():add(node)"),
         "place only the nodes that it made"},
        {checking(appNode("app rectangle") +
                  "(require 'dropdown').new((require 'circle').new('opens', 10, 10, '#ffffff', true), node)"),
         "place only the nodes that it made"},
        {checking("(require 'object').new().identifier = ('x'):rep(70000)"), "an identifier may have at most 65536"},
        {checking("(require 'glib').createProgram(('x'):rep(1 << 17), 'void main() {}')"),
         "a shader of 131072 bytes is longer than 65536"},
        {checking("assert((require 'bloom').new('wide', 10))"), "Parameter #1 is not a number"},
        {checking("assert((require 'bloom').new(10, 0.5))"), "Parameter #2 should not be negative"},
        {checking("(require 'glib').modelFromDef({})"), "a model definition has a list of meshes"},
        // Numbers that become counts, sizes and enums: NaN, below the range and beyond it.
        {checking("(require 'particles').new({image = 'circle.png', initialParticleCount = 0/0})"),
         "initialParticleCount should be a number from 0 to 10000"},
        {checking("(require 'particles').new({image = 'circle.png', initialParticleCount = -1})"),
         "initialParticleCount should be a number from 0 to 10000"},
        {checking("(require 'particles').new({image = 'circle.png', initialParticleCount = 1e9})"),
         "initialParticleCount should be a number from 0 to 10000"},
        {checking("(require 'particles').new({image = 'circle.png', blendFuncTargetMode = 0/0})"),
         "blendFuncTargetMode should be one of the blend factors"},
        {checking("(require 'particles').new({image = 'circle.png', blendFuncTargetMode = -1})"),
         "blendFuncTargetMode should be one of the blend factors"},
        {checking("(require 'particles').new({image = 'circle.png', blendFuncTargetMode = 2^40 + 1})"),
         "blendFuncTargetMode should be one of the blend factors"},
        {checking("(require 'particles').new({image = 'circle.png', lifespan = 0/0})"), "a number of milliseconds"},
        {checking("(require 'bloom').new(0/0, 10)"), "Parameter #1 should be a number from 1 to 16384"},
        {checking("(require 'bloom').new(10, 1e300)"), "Error while creating framebuffer"},
        {checking("(require 'gaussian_blur').new(2^32 + 10, 10, true, 0)"), "Could not create framebuffer."},
        {checking("(require 'gaussian_blur').new(10, 10, true, -1)"), "out of range"},
        {checking("(require 'motion_blur').new(10, 0/0, true, 0)"), "out of range: -nan is not from 0 to 16384"},
        {checking("(require 'plane').new(10, 10, 2^32 + 1, 1)"), "out of range"},
        {checking("(require 'object').new().anim:animate({x = 0}, {x = 1, time = 0/0})"),
         "'time' should be a number of milliseconds"},
        {checking("(require 'gaussian_blur').new(10, 10, true, 0):applyBlur(1e9)"),
         "the number of passes should be a number from 0 to 100"},
        {checking("(require 'motion_blur').new(10, 10, true, 0):applyBlur(1, 0, -1)"),
         "the number of passes should be a number from 0 to 100"},
        {checking("(require 'object').new():hide(0/0)"), "is not a number of milliseconds from 0 to 1000000000000"},
        {checking("(require 'object').new():hide(1e300)"), "is not a number of milliseconds"},
        {checking("(require 'object').new():show(-1)"), "is not a number of milliseconds"},
        {checking("(require 'object').new().anim:animate({x = 0}, {x = 1, time = -1})"),
         "'time' should be a number of milliseconds from 0 to"},
        {checking("(require 'object').new().anim:animate({x = 0}, {x = 1, time = 1, start = 1/0})"),
         "'start' should be a number of milliseconds from -1000000000000 to 1000000000000"},
        {checking("(require 'particles').new({image = 'circle.png', lifespan = 1e15})"),
         "lifespan should be a number of milliseconds from 0 to 3600000"},
        {checking("(require 'particles').new({image = 'circle.png', fadeoutTime = -1})"), "fadeoutTime should be"},
        {checking("(require 'particles').new({image = 'circle.png', frequency = 0/0})"), "frequency should be"},
        {checking("(require 'particles').new({image = 'circle.png', frequency = 1e6})"),
         "frequency should be a number of particles a second, up to 10000"},
        {checking("(require 'sprite').newSheet('circle.png', 2^32 + 2, 1)"),
         "out of range: 4294967298.0 is not from 1 to 1024"},
        // Each cell of a sheet is a node.
        {checking("(require 'sprite').newSheet('circle.png', 512, 512)"), "a sheet of at most 1024 frames"},
        {checking("(require 'sprite').newSheet('circle.png', 2, 0)"), "out of range: 0 is not from 1 to"},
        {checking("(require 'effect_helper').createFramebufferAndTexture(2^32 + 16, 16, true)"), "out of range"},
        {checking("(require 'effect_helper').createFramebufferAndTexture(16, -16, true)"), "out of range: -16"},
        {checking("local o = require 'object' o.new():add(o.new(), 0)"), "out of range: 0 is not from 1 to"},
        {checking("local o = require 'object' o.new():add(o.new(), math.mininteger)"), "out of range"},
        {checking("local o = require 'object' o.new():add(o.new(), 0/0)"), "out of range"},
        // A place beyond one past the last child is no place to put one.
        {checking("local o = require 'object' o.new():add(o.new(), 2^53)"),
         "out of range: 9.007199254741e+15 is not from 1 to 1"},
        {checking("local o = require 'object' o.new():add(o.new(), 2)"), "out of range: 2 is not from 1 to 1"},
        {checking("(require 'effect_helper').drawQuad({a_position_handle = -1})"),
         "a_position_handle should be a number from 0 to"},
        {checking("(require 'effect_helper').drawQuad({a_position_handle = 0, a_tex_coordinate_handle = 2^32})"),
         "a_tex_coordinate_handle should be a number from 0 to"},
        {checking("(require 'gl').glBindTexture((require 'gl').GL_TEXTURE_2D, -1)"), "out of range"},
        {checking("(require 'gl').glBindTexture(2^32 + 0x0DE1, 0)"), "out of range"},
        {checking("(require 'gl').glEnable(0x0DE1)"), "not one of the values of gl for it"},
        {checking("(require 'gl').glActiveTexture(0)"), "out of range"},
        {checking("local gl = require 'gl' gl.glBlendFunc(gl.GL_ONE, 0x0308)"), "not one of the blend factors"},
        {checking("(require 'gl').glClear(1)"), "not a set of the buffer bits"},
        {checking("(require 'gl').glViewport(0, 0, -1, 10)"), "out of range"},
        {checking("(require 'effect_helper').getViewportHelper():setViewport(0, 0, 10, -1)"), "out of range"},
        {checking("(require 'gl').glUniform1f(-2, 1)"), "out of range"},
        {checking("(require 'gl').glUniformMatrix4fv(0, 2, false, (require 'matrix').identity())"),
         "out of range: 2 is not from 0 to 1"},
        {checking("(require 'textview_render').renderHtmlWithShadow('x', 100, 2^40)"), "out of range"},
        // A whole number that picks something has no fraction.
        {checking("local o = require 'object' o.new():add(o.new(), 1.5)"), "out of range: 1.5 is not a whole number"},
        {checking("(require 'gl').glBindTexture((require 'gl').GL_TEXTURE_2D, 0.5)"), "is not a whole number"},
        {checking("(require 'particles').new({image = 'circle.png', initialParticleCount = 2.5})"),
         "initialParticleCount should be a whole number"},
        // Only a handle is a node.
        {checking("(require 'object').new():add(42)"), "object expected, got number"},
        // Texts and their sizes, which the font library lays out in C.
        {checking("(require 'text').new('x', -1)"), "out of range: -1 is not a text size from 1 to 1000"},
        {checking("(require 'text').new('x', 1e5)"), "out of range: 100000 is not a text size"},
        {checking("(require 'text').new('x', 0/0)"), "is not a text size"},
        {checking("(require 'fonts').measureText('x', (require 'fonts').defaultFont(), 1/0)"),
         "out of range: inf is not a text size"},
        {checking("(require 'fonts').measureText(('x'):rep(120000), (require 'fonts').defaultFont(), 20)"),
         "a text of 120000 bytes at size 20 is longer than a line can be"},
        {checking("(require 'textview_render').renderHtmlWithShadow(('x'):rep(300000), 480)"),
         "300000 bytes of markup are more than the 262144 it may have"},
        {checking("(require 'textview_render').renderHtmlWithShadow('x', 0/0)"), "out of range"},
        {checking("(require 'textview_render').renderHtmlWithShadow('x', 480, nil, nil, -5)"), "is not a text size"},
        {checking("(require 'textview_render').renderHtmlWithShadow('x', 480, nil, nil, 12, nil, 1e308)"),
         "out of range: 1e+308 is not from 0 to 100"},
        {checking("(require 'textview_render').renderHtmlWithShadow('x', 480, nil, nil, 12, nil, 1, 1/0)"),
         "out of range: inf is not from 0 to 1000"},
        {checking("(require 'textview_render').renderHtmlWithShadow('x', 480, nil, nil, 12, nil, 1, 2, 0/0)"),
         "is not from -16384 to 16384"},
        // More marks on one character than a stream-safe text has are refused before any is laid out.
        {checking("(require 'text').new('a' .. ('\\u{301}'):rep(31), 20)"),
         "31 combining marks in a row are more than the 30 a text may have"},
        {checking("(require 'fonts').measureText('a' .. ('\\u{5B0}'):rep(20000), (require 'fonts').defaultFont(), 10)"),
         "20000 combining marks in a row"},
        {checking("(require 'textview_render').renderHtmlWithShadow('<b>a' .. ('\\u{301}'):rep(40) .. '</b>', 480)"),
         "40 combining marks in a row"},
        // Marks that the markup writes as references, or that its elements split, are counted as the text has them.
        {checking("(require 'textview_render').renderHtmlWithShadow('a' .. ('&#769;'):rep(35), 480)"),
         "35 combining marks in a row"},
        {checking("(require 'textview_render').renderHtmlWithShadow('a' .. ('<b>\\u{301}</b>'):rep(33), 480)"),
         "33 combining marks in a row"},
        // A label renders one line of a width that a texture can have: it is not cut short without a word.
        {checking("(require 'text').new(('W'):rep(100), 100)"), "wider than a label can be"},
        {checking("(require 'text').new('x', 20):settext(('x'):rep(120000))"),
         "a text of 120000 bytes at size 20 is longer than a line can be"},
        {checking("(require 'text').new('x', 100):settext(('W'):rep(100))"), "wider than a label can be"},
        // A layer's sides become a texture's.
        {checking("(require 'fbo_object').new('layer', 0/0, 10)"), "out of range: -nan is not a side from 0 to 16384"},
        {checking("(require 'fbo_object').new('layer', 10, 1e308)"), "out of range: 1e+308 is not a side"},
        {checking("(require 'masked_fbo_object').new('layer', 1/0, 10, 'circle.png')"), "out of range: inf is not"},
        // GL keeps an error for a name that is no object of its kind, and for a uniform with no program.
        {checking("(require 'gl').glUseProgram(12345)"), "not the name of a linked program"},
        {checking("local gl = require 'gl' gl.glBindTexture(gl.GL_TEXTURE_2D, 12345)"), "not the name of a texture"},
        {checking("local gl = require 'gl' gl.glBindFramebuffer(gl.GL_FRAMEBUFFER, 12345)"),
         "not the name of a framebuffer"},
        {checking("local gl = require 'gl' gl.glUseProgram(0) gl.glUniform1f(0, 1)"), "no program is in use"},
        {checking("local gl = require 'gl' gl.glBindTexture(gl.GL_TEXTURE_2D, 0) "
                  "require('sys').bitmapTexImage(require('bitmap').newWithSize(1, 1))"),
         "no texture of this package is bound"},
        // The collector's pace and mode stay the runtime's.
        {checking("collectgarbage('generational')"), "invalid option 'generational'"},
        {checking("collectgarbage('stop')"), "invalid option 'stop'"},
        // A blur that cannot be made is an error of the script's.
        {checking("(require 'gaussian_blur').new(0, 10, true, 0)"), "Could not create framebuffer."},
        {checking("(require 'glib').modelFromDef({meshes = {{faces = {{1}}}}})"), "a vertex record is a table"},
    };
    ASSERT_TRUE(host::documents("keep").writeAll("kept"));
    const auto folder = std::filesystem::path(host::documents("keep").fullpath()).parent_path();
    const auto countFiles = [&] { return std::distance(std::filesystem::directory_iterator(folder), {}); };
    const auto files = countFiles();
    const auto own = driver.root().add<scene::Rectangle>(Size{10, 10}, Color{0, 0, 1});
    own->identifier = "app rectangle";
    const auto text = driver.root().add<scene::Label>("kept", 20, host::defaultFont());
    text->identifier = "app text";
    const auto round = driver.root().add<widgets::CircleButton>(widgets::CircleButton::Options{.color = {0, 0, 1}});
    round->identifier = "app round button";
    const auto alert = driver.root().add<widgets::FullAlert>(
        widgets::FullAlert::Options{.message = "kept", .option1 = "Exit", .font = host::defaultFont()});
    alert->identifier = "app alert";
    const std::string rootName = driver.root().identifier;
    for (const auto& [module, reason] : cases) {
        driver.frame(); // each in a frame of its own, whose budget it has to itself
        const auto running = run({{"main.lua", module}});
        ASSERT_FALSE(running) << module;
        EXPECT_THAT(running.error(), HasSubstr(reason));
        EXPECT_THAT(running.error(), HasSubstr("zip_object(test.zip):main.lua"));
        EXPECT_FALSE(scene::AssetScope::zipfile());
    }
    EXPECT_EQ(host::documents("keep").readAll().value_or(""), "kept");
    EXPECT_EQ(countFiles(), files);
    EXPECT_EQ(own->parent(), &driver.root());
    EXPECT_TRUE(own->visible);
    EXPECT_EQ(own->color, (Color{0, 0, 1}));
    EXPECT_EQ(text->text(), "kept");
    EXPECT_EQ(round->color, (Color{0, 0, 1}));
    const scene::Node& root = driver.root();
    EXPECT_TRUE(root.active);
    EXPECT_TRUE(root.visible);
    EXPECT_EQ(root.identifier, rootName);
    EXPECT_EQ(root.position.x.get(), 0);
    EXPECT_EQ(root.scale.x.get(), 1);
}

// A refused number is an error that the package may catch, and nothing of the call is left half done: the node stays
// as it was, and GL has no error for the app's next check to find. What only has a failure of its own gives it.
TEST_F(ScriptTest, APackageCatchesARefusedNumberAndGoesOn) {
    const auto package = show({{"main.lua", R"(
        return {new = function()
            local node = (require 'rectangle').new(480, 854, {1, 0, 0})
            for _, time in ipairs({0/0, 1e300, -1}) do
                local ok, message = pcall(node.hide, node, time)
                print('hide', ok, (message:gsub('.*%((.*)%).*', '%1')))
            end
            print('add', pcall(node.add, node, (require 'object').new(), -1))
            local gl = require 'gl'
            print('enable', pcall(gl.glEnable, 2^32 + gl.GL_BLEND))
            print('framebuffer', (require 'effect_helper').createFramebufferAndTexture(1e5, 16, true))
            local bitmaps = require 'bitmap'
            local bitmap = bitmaps.newWithSize(4, 4)
            print('bitmap', select(2, bitmaps.newWithSize(0/0, 4)), select(2, bitmap:overlay(bitmap, 0/0, 0)),
                  select(2, bitmap:copyRegion(0, 0, 1/0, 1)), select(2, bitmap:clear(0/0, 0, 0)))

            local endless = setmetatable({}, {__len = function() return 2^40 end})
            print('meshes', #(require 'glib').modelFromDef({meshes = endless}).meshes)
            local lazy = (require 'lazyziprequire').new('absent.zip', 'object')
            for i = 1, 20000 do lazy.parameters[i] = i == 1 and 'many' or 1 end
            lazy:load_content()
            print('lazy', lazy.content.identifier)
            return node
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains("hide\tfalse\tout of range: -nan is not a number of milliseconds"));
    EXPECT_TRUE(driver.host.log.contains("hide\tfalse\tout of range: 1e+300 is not a number of milliseconds"));
    EXPECT_TRUE(driver.host.log.contains("hide\tfalse\tout of range: -1 is not a number of milliseconds"));
    EXPECT_TRUE(driver.host.log.contains("add\tfalse"));
    EXPECT_TRUE(driver.host.log.contains("enable\tfalse"));
    EXPECT_TRUE(driver.host.log.contains("framebuffer\tfalse\tFramebuffer is not complete"));
    EXPECT_TRUE(driver.host.log.contains("bitmap\tFailed to load bitmap\t"
                                         "Failed to load bitmap\tFailed to load bitmap\tError while clearing bitmap."));
    EXPECT_TRUE(driver.host.log.contains("meshes\t0"));
    EXPECT_TRUE(driver.host.log.contains("lazy\tmany"));
    EXPECT_TRUE(scene::checkGlError("after the package"));
    EXPECT_THAT(pixel(), isColor(kRed));
}

// GL knows the app's own textures, programs and framebuffers by names that a package could guess: it binds only those
// that it made, or a texture by its handle, and a texture's name is no longer its own once it has deleted it. Nor may
// it set the uniforms of a program of the app's that it finds in use.
TEST_F(ScriptTest, APackageBindsOnlyTheGlObjectsThatItMade) {
    constexpr const char* kVertex =
        "attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }";
    constexpr const char* kFragment =
        "precision mediump float; uniform float u_level; void main() { gl_FragColor = vec4(u_level); }";
    const auto appTexture = scene::createTexture(host::Bitmap::newWithSize(4, 4).value(), "the app's");
    const auto appProgram = scene::createProgram(kVertex, kFragment).value();
    const auto appTarget = scene::createFramebufferAndTexture({4, 4}, scene::Channels::rgba, "the app's").value();
    const auto appPicture = host::Bitmap::newWithSize(4, 4).value();
    const auto appImage = driver.root().add<scene::Image>(appPicture);
    glUseProgram(appProgram.name());
    const auto package = show({{"main.lua", fmt::format(R"(
        local gl, glib, helper = require 'gl', require 'glib', require 'effect_helper'
        local function tried(call, ...)
            local ok, error = pcall(call, ...)
            return ok and 'bound' or error:match('%((.-)%)')
        end
        local function bindings(texture, program, framebuffer)
            return tried(gl.glBindTexture, gl.GL_TEXTURE_2D, texture), tried(gl.glUseProgram, program),
                   tried(gl.glBindFramebuffer, gl.GL_FRAMEBUFFER, framebuffer)
        end
        return {{new = function()
            print('uniform', tried(gl.glUniform1f, 0, 1))
            print('app', bindings({}, {}, {}))
            local program = glib.createProgram([[{}]], [[{}]])
            local framebuffer, texture = helper.createFramebufferAndTexture(4, 4, true)
            local layer = (require 'fbo_object').new('layer', 4, 4)
            print('own', bindings(texture, program, framebuffer))
            print('handle', tried(gl.glBindTexture, gl.GL_TEXTURE_2D, layer.texture_id))
            local appImage = (require 'scene').instance().scenestack[1].children[1]
            print('app handle', tried(gl.glBindTexture, gl.GL_TEXTURE_2D, appImage.texture_id))
            print('none', bindings(0, 0, 0))
            glib.deleteTexture(texture)
            glib.deleteTexture((require 'scene').instance().scenestack[1].children[1].texture_id)
            print('deleted', tried(gl.glBindTexture, gl.GL_TEXTURE_2D, texture),
                  tried(gl.glBindFramebuffer, gl.GL_FRAMEBUFFER, framebuffer))
            return layer
        end}}
    )",
                                                        appTexture->name(), appProgram.name(),
                                                        appTarget.framebuffer.name(), kVertex, kFragment)}});
    ASSERT_TRUE(package);
    glUseProgram(0);
    const auto& log = driver.host.log;
    EXPECT_TRUE(log.contains("uniform\tthe program in use is not one of this package's"));
    EXPECT_TRUE(log.contains("app\tnot the name of a texture of this package\tnot the name of a linked program of this "
                             "package\tnot the name of a framebuffer of this package"));
    EXPECT_TRUE(log.contains("own\tbound\tbound\tbound"));
    EXPECT_TRUE(log.contains("handle\tbound"));
    EXPECT_TRUE(log.contains("app handle\tnot the name of a texture of this package"));
    EXPECT_TRUE(log.contains("none\tbound\tbound\tbound"));
    EXPECT_TRUE(log.contains(
        "deleted\tnot the name of a texture of this package\tnot the name of a framebuffer of this package"));
    EXPECT_TRUE(scene::checkGlError("after the package"));
    EXPECT_EQ(appImage->texture()->size(), (PixelSize{4, 4}));
}

// Its callbacks run long after its constructor, and still read from nowhere but the package: not the stores.
TEST_F(ScriptTest, ACallbackReadsOnlyFromItsOwnPackage) {
    ASSERT_TRUE(host::documents("settings.json").writeAll(R"({"authCookie": "the-cookie"})"));
    const auto package = show({{"own.json", R"({"authCookie": "its-own"})"}, {"main.lua", R"(
        return {new = function()
            local node = (require 'object').new()
            node.step = function(self)
                local files = require 'jsonfile'
                print('stores', (files.read('settings.json') or {}).authCookie)
                print('own', (files.read('own.json') or {}).authCookie, zipfile)
                self.step = nil
            end
            return node
        end})"}});
    driver.frame();
    EXPECT_FALSE(driver.host.log.contains("the-cookie"));
    EXPECT_TRUE(driver.host.log.contains("stores\tnil"));
    EXPECT_TRUE(driver.host.log.contains("own\tits-own\tnil"));
    EXPECT_FALSE(scene::AssetScope::zipfile());
}

// A wrapped coroutine is the library's, but for what it leaves once the budget is spent in it.
TEST_F(ScriptTest, AWrappedCoroutineYieldsFailsAndClosesAsTheLibrarysDoes) {
    const auto package = show({{"main.lua", checking(R"(
        local f = coroutine.wrap(function(a) return coroutine.yield(a + 1) * 2 end)
        assert(f(1) == 2 and f(5) == 10)
        assert(select(2, pcall(f)) == 'cannot resume dead coroutine')
        local closed
        local g = coroutine.wrap(function()
            local x <close> = setmetatable({}, {__close = function() closed = true end})
            error('boom')
        end)
        local ok, e = pcall(g)
        assert(not ok and e:find(':%d+: boom$') and closed)
        assert(not pcall(coroutine.wrap, 1))
    )")}});
    EXPECT_TRUE(package);
}

// The processor time of the thread, which the package's budget reads too: what other programs do does not count.
std::chrono::nanoseconds processorTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The bound that a row of the runaway table meets first. Each has limits that make it so whatever the machine's speed
// or load, with the others far out of reach but there, so that a row whose bound is taken out fails and does not hang.
// The instructions' rows count the script's own instructions too. Every row's work before its bound is at most a
// quarter of a second, also with the checkers on a loaded machine.
enum class Bound { instructions, time, memory, heap, rule };

// What a row's archive holds besides its script: big.json, a text of 8 MiB, and big.png, of 1024 x 1024; or bad.json, a
// text of 1 MiB whose checksum is wrong, and bad.png, a picture of 1024 x 1024 whose last checksum is wrong; or m.obj,
// a model that names its empty material library e.mtl 50,000 times, and spelt.obj, which names the library big.mtl, of
// 4 MiB, in eight ways.
enum class Files { script, big, damaged, model };

PackageLimits limitsFor(Bound bound, std::size_t memory, std::int64_t instructions,
                        std::chrono::milliseconds time = std::chrono::milliseconds(200)) {
    constexpr std::int64_t kFarInstructions = 2'000'000'000;
    constexpr std::chrono::milliseconds kFarTime{60'000};
    switch (bound) {
    case Bound::instructions:
        return {.instructions = instructions, .time = kFarTime, .countEachInstruction = true, .heap = memory};
    case Bound::time: return {.instructions = kFarInstructions, .time = time, .heap = memory};
    case Bound::memory: return {.instructions = kFarInstructions, .time = kFarTime, .memory = memory, .heap = memory};
    case Bound::heap:
        return {.instructions = kFarInstructions, .time = kFarTime, .heap = std::min(memory, PackageLimits{}.heap)};
    case Bound::rule: return {.heap = memory};
    }
    return {};
}

// A package that never ends, in any of the ways a script may try, is stopped and its loader goes, and the app goes on:
// the next frame comes within a second of processor time, or within what its row needs many times over.
TEST_F(ScriptTest, APackageThatRunsOnForEverIsStoppedAndItsLoaderRemoved) {
    // A chain of weak keys, which the collector settles in one step that no bound can stop: the heap's limit keeps it
    // short enough to settle quickly, however its mode is written.
    const auto chained = [](const char* weakTable) {
        return fmt::format("{} local first = {{}} local k = first for i = 1, 3e5 do local n = {{}} t[k] = n k = n end "
                           "collectgarbage()",
                           weakTable);
    };
    const std::string weak[] = {
        chained("local t = setmetatable({}, {__mode = 'k'})"),
        chained("local m = {} local t = setmetatable({}, m) m.__mode = 'k'"),
        // From its last key back: each new key leads to the one before.
        "local t = setmetatable({}, {__mode = 'k'}) local k = {} for i = 1, 3e5 do local n = {} t[n] = k k = n end "
        "collectgarbage()",
    };
    const struct {
        const char* name;
        const char* step;
        Bound bound;
        const char* rule = nullptr; // what the error and the runtime's line say, for a rule that the step broke
        const char* also = nullptr; // another error that it logs
        std::size_t memory = 64 << 20;
        Files files = Files::script;
        std::int64_t instructions = 2'000'000; // for a row that these bound
        std::chrono::milliseconds time{200};   // for a row that this bounds
        // The processor time of the frames that stop it: what the row needs, many times over.
        std::chrono::milliseconds frames{1000};
    } cases[] = {
        {"loop", "while true do end", Bound::instructions},
        {"catching", "while true do pcall(function() while true do end end) end", Bound::instructions},
        {"coroutine", "coroutine.wrap(function() while true do end end)()", Bound::instructions},
        {"sorting", "local t = {} for i = 1, 100 do t[i] = i end table.sort(t, function(a, b) while true do end end)",
         Bound::instructions},
        // The handler runs where the hook is off, once the budget's error is raised.
        {"handler", "xpcall(function() while true do end end, function(e) while true do end end)", Bound::instructions},
        // Finalisers run where the hook is off: a package may set none, not even a placeholder to fill in later.
        {"finaliser", "setmetatable({}, {__gc = function() while true do end end}) collectgarbage()", Bound::rule,
         "set a finaliser"},
        {"placeholder", "local m = {__gc = true} setmetatable({}, m) m.__gc = function() while true do end end",
         Bound::rule, "set a finaliser"},
        // The chains fill a heap of 1 MiB, which takes far less than a quarter of the time that the app's 3.5 MiB
        // takes.
        {"weak", weak[0].c_str(), Bound::heap, nullptr, nullptr, 1 << 20},
        {"late weak", weak[1].c_str(), Bound::heap, nullptr, nullptr, 1 << 20},
        {"weak backwards", weak[2].c_str(), Bound::heap, nullptr, nullptr, 1 << 20},
        // Each instruction costs much.
        {"costly", "while true do pcall(error, 'x') end", Bound::time},
        // Where no instruction is counted, as in the app, the watchdog stops the script wherever it is: on the main
        // thread, in a long coroutine, or in any of many short ones, each of which ends long before it could be told.
        {"spinning", "while true do end", Bound::time},
        {"in a coroutine", "local s = ('x'):rep(30 << 20) coroutine.wrap(function(s) repeat until s < s end)(s)",
         Bound::time},
        {"resumed",
         "local s = ('x'):rep(30 << 20) local c = coroutine.create(function(s) repeat until s < s end) "
         "coroutine.resume(c, s)",
         Bound::time},
        {"coroutines", "while true do coroutine.wrap(function() for i = 1, 200 do end end)() end", Bound::time},
        // Sized work counts its time as well as its size, a quarter of it.
        {"decoding in time", "while true do require('sys').loadBitmap('content/article_bg.png') end", Bound::time,
         nullptr, nullptr, 64 << 20, Files::script, 2'000'000, std::chrono::milliseconds(50)},
        // One call into the string library, which backtracks.
        {"pattern", "string.find(string.rep('a', 400), '.-.-.-.-b')", Bound::instructions},
        {"method", "while true do ('a'):rep(400):gsub('.-.-.-.-b', '') end", Bound::instructions},
        // A set walked at every place of the subject costs for each of its characters.
        {"set", "string.find(('b'):rep(1 << 12), '[' .. ('a'):rep(1 << 22) .. ']')", Bound::instructions},
        // Costly calls into C between two counts, and C that calls C through metamethods.
        {"calls", "local s = ('x'):rep(1 << 23) while true do local u = s:upper() end", Bound::time},
        {"metamethods", "table.concat(setmetatable({}, {__len = function() return 2^31 end, __index = rawlen}))",
         Bound::time},
        // Single instructions that each take long, so that the time runs out between two counts.
        {"comparing", "local s = ('x'):rep(30 << 20) repeat until s < s", Bound::time},
        {"joining", "local s = ('x'):rep(4 << 20) while true do local t = s .. s end", Bound::time},
        {"quoting", "local s = ('\\0'):rep(1 << 18) while true do local q = ('%q'):format(s) end", Bound::time},
        // A wrapped coroutine's pending closing handler would run with the hook off.
        {"closing",
         "coroutine.wrap(function() local x <close> = setmetatable({}, {__close = function() while true do end "
         "end}) while true do end end)()",
         Bound::instructions},
        // Many calls in one frame, each well within the bound, share it.
        {"frame",
         "for i = 1, 20 do local child = (require 'object').new() function child:step() for j = 1, 4.5e5 do end end "
         "self:add(child) end",
         Bound::instructions},
        // Sorting runs in C and compares numbers with no instruction: it is charged before it starts.
        {"sort", "local t = {} for i = 1, 1 << 18 do t[i] = -i end table.sort(t)", Bound::instructions},
        // The bindings' own work: rich text and labels by their length, a model by the faces it names.
        {"markup", "require('textview_render').renderHtmlWithShadow(('<div>'):rep(50000), 480)", Bound::instructions},
        {"label", "require('text').new(('x'):rep(50000), 20)", Bound::instructions},
        {"model",
         "local corner = {vertex = {0, 0, 0}, normal = {0, 0, 1}, texture = {0, 0}} local face = {corner, corner, "
         "corner} local faces, meshes = {}, {} for i = 1, 2e5 do faces[i] = face end for i = 1, 20 do meshes[i] = "
         "{faces = faces} end require('glib').modelFromDef({meshes = meshes})",
         Bound::instructions},
        // Decoding a picture is charged by its size, in place of its time, which a loaded machine makes longer.
        {"decoding", "while true do require('sys').loadBitmap('content/article_bg.png') end", Bound::instructions},
        {"memory", "local t = {} while true do t[#t + 1] = string.rep('x', 1 << 20) end", Bound::memory},
        // A script that catches the failed allocation cannot go on.
        {"caught", "local t = {} while true do pcall(function() t[#t + 1] = ('x'):rep(1 << 20) end) end",
         Bound::memory},
        {"tables", "local t = {} while true do t[#t + 1] = {('x'):rep(1 << 12):byte(1, -1)} end", Bound::heap},
        // What C++ holds for the script counts too: pixels of bitmaps, made or copied, of textures and framebuffers,
        // and of the nodes that hold them, wherever they are.
        {"bitmaps", "local t = {} for i = 1, 100 do t[i] = require('bitmap').newWithSize(2048, 2048) end",
         Bound::memory},
        {"copies",
         "local b, t = require('sys').createBitmap(1024, 1024), {} for i = 1, 100 do t[i] = b:copyRegion(0, 0, 1024, "
         "1024) end",
         Bound::memory},
        {"textures",
         "local b, t = require('bitmap').newWithSize(1024, 1024), {} for i = 1, 100 do t[i] = "
         "require('glib').createTexture(b) end",
         Bound::memory},
        {"framebuffers",
         "local t = {} for i = 1, 100 do t[i] = {require('effect_helper').createFramebufferAndTexture(1024, 1024, "
         "true)} end",
         Bound::memory, nullptr, nullptr, 16 << 20},
        {"blurs", "local t = {} for i = 1, 20 do t[i] = require('gaussian_blur').new(2048, 2048, true, 0) end",
         Bound::memory},
        // A layer that is refused its pixels is not made: the refusal raises in its constructor.
        {"layers", "for i = 1, 20 do self:add(require('fbo_object').new('layer', 2048, 2048)) end", Bound::memory},
        {"images",
         "local b = require('bitmap').newWithSize(1024, 1024) for i = 1, 100 do self:add(require('image').new(b)) end",
         Bound::memory},
        // A bitmap put into a texture of the package's by hand is charged to it as the texture's pixels.
        {"uploads",
         "local gl, glib, b = require('gl'), require('glib'), require('bitmap').newWithSize(2048, 2048) local t = {} "
         "for i = 1, 20 do t[i] = glib.createTexture(require('bitmap').newWithSize(1, 1)) gl.glBindTexture("
         "gl.GL_TEXTURE_2D, t[i]) b:texImage() end",
         Bound::memory},
        {"buffers",
         "local corner = {vertex = {0, 0, 0}, normal = {0, 0, 1}, texture = {0, 0}} local face = {corner, corner, "
         "corner} local faces, models = {}, {} for i = 1, 1e4 do faces[i] = face end for i = 1, 100 do models[i] = "
         "require('glib').modelFromDef({meshes = {{faces = faces}}}) end",
         Bound::memory, nullptr, nullptr, 3 << 20},
        // What the archive holds costs as much as it makes: inflating, parsing, decoding.
        {"inflating", "while true do zip:readAll('big.json') end", Bound::instructions, nullptr, nullptr, 64 << 20,
         Files::big},
        {"parsing", "while true do require('jsonfile').read('big.json') end", Bound::instructions, nullptr, nullptr,
         64 << 20, Files::big},
        // One picture is decoded, and the next refused by its size before it is.
        {"archived", "for i = 1, 100 do self:add(require('image').new('big.png')) end", Bound::memory, nullptr, nullptr,
         8 << 20, Files::big},
        // The log, and what a rich text holds once it is laid out.
        {"printing", "local s = ('x'):rep(1 << 20) while true do print(s) end", Bound::instructions},
        {"pictures",
         "local t = {} for i = 1, 1e4 do t[i] = require('textview_render').renderHtmlWithShadow(('x'):rep(20000), 480) "
         "end",
         Bound::memory, nullptr, nullptr, 3 << 20},
        // Many calls in one frame share its time too, and a long call of the library is stopped where it is.
        // Each step takes a few milliseconds, far within the bound even on a much slower machine, and all of them
        // together pass it even on a much faster one.
        {"sharing",
         "local s = ('x'):rep(1 << 20) for i = 1, 400 do local child = (require 'object').new() function child:step() "
         "for j = 1, 5 do local u = s:upper() end end self:add(child) end",
         Bound::time},
        {"counting", "local s = ('x'):rep(8 << 20) while true do local n = utf8.len(s) end", Bound::time},
        // The library's loops in C, for as long as a script says; a repeat of nothing is nothing, at once.
        {"moving", "assert(string.rep('', 2^40) == '') table.move({}, 1, 2^40, 2)", Bound::instructions},
        {"length", "table.insert(setmetatable({}, {__len = function() return 2^40 end}), 1, 'x')", Bound::instructions},
        // Compiling runs in C too, a byte as an instruction: a huge text, and a reader that never ends its comment.
        // What each fails with is caught, and goes no further.
        {"compiling", "local f, e = load(string.rep('a = 1 ', 1e6)) print(e)", Bound::instructions},
        {"reading",
         "local s, opened = ('-'):rep(1 << 20) pcall(load, function() if opened then return s end opened = true "
         "return '--[[' end)",
         Bound::instructions},
        // However long the piece that a reader gives, it is compiled a slice at a time, each charged first: the
        // compiler takes time that grows with the square of a chain of `elseif`s. A slice is not stopped within, and
        // a loaded machine makes it slower: 1.3 s under the sanitizers at two busy processes a core.
        {"piece",
         "local s = 'local x = 1 if x == 0 then ' .. ('elseif x == 0 then '):rep(2e5) .. 'end' pcall(load, "
         "function() local t = s s = nil return t end)",
         Bound::time, nullptr, nullptr, 64 << 20, Files::script, 2'000'000, std::chrono::milliseconds(200),
         std::chrono::seconds(6)},
        // Work that fails costs as much as work that succeeds: an entry or a picture whose checksum is wrong.
        {"checksum", "while true do zip:readAll('bad.json') end", Bound::instructions, nullptr, nullptr, 64 << 20,
         Files::damaged},
        {"damaged", "local png = zip:readAll('bad.png') while true do require('bitmap').newFromData(png) end",
         Bound::instructions, nullptr, nullptr, 64 << 20, Files::damaged},
        // What C++ builds for the log: the prefixes of a deep table's long keys.
        {"prefixes",
         "local t, k = {}, ('k'):rep(1 << 20) local n = t for i = 1, 150 do n[k] = {} n = n[k] end n.x = 1 print_r(t)",
         Bound::instructions},
        // A model file is charged by its bytes, and a library that it names again and again is read once.
        {"libraries",
         "local h = {} for _, n in ipairs({'check_function', 'vertex', 'normal', 'texcoord', 'start_face', 'face_vtn', "
         "'end_face', 'line', 'material_def', 'material_attr', 'material', 'group', 'smoothing_group'}) do h[n] = "
         "function() end end while true do require('obj_parser').parse('m.obj', h) end",
         Bound::instructions, nullptr, nullptr, 64 << 20, Files::model, 500'000},
        // What a model holds while it is parsed counts in the memory: its own text, and each of its libraries' texts
        // for each name that the model gives it.
        {"spellings", "require('obj_loader').load('spelt.obj')", Bound::memory, nullptr, nullptr, 16 << 20,
         Files::model},
        // A shader is charged by its length each time that it is compiled.
        {"shaders",
         "local glib, s = require('glib'), 'void main() { gl_Position = vec4(0.0);' .. (' gl_Position.x += 1.0;')"
         ":rep(20) .. ' }' while true do glib.createProgram(s, 'void main() { gl_FragColor = vec4(1.0); }') end",
         Bound::instructions},
        // Nodes, and the identifiers that they copy, count in the memory.
        {"nodes", "local t = {} for i = 1, 2e5 do t[i] = (require 'object').new() end", Bound::memory, nullptr, nullptr,
         16 << 20},
        {"identifiers", "local s, t = ('x'):rep(4 << 20), {} for i = 1, 100 do t[i] = (require 'object').new(s) end",
         Bound::memory},
        // A node renamed pays for its new identifier: a thousand nodes fit, a thousand long names do not.
        {"renamed",
         "local s, t = ('x'):rep(64 << 10), {} for i = 1, 1000 do t[i] = (require 'object').new() t[i].identifier = s "
         "end",
         Bound::memory, nullptr, nullptr, 16 << 20},
    };
    const auto shown = driver.root().add<scene::Rectangle>(Size{480, 854}, Color{1, 0, 0});
    const std::string document = '"' + std::string(8 << 20, 'x') + '"';
    const std::string picture = test::pngOf(test::plainPicture({1024, 1024}, {0, 0, 255}));
    std::string damagedPicture = picture;
    damagedPicture[damagedPicture.rfind("IEND") - 5] ^= 1;
    const std::string damagedText(1 << 20, 'x');
    std::string libraries;
    for (int i = 0; i < 50'000; ++i)
        libraries += "mtllib e.mtl\n";
    // One library of 4 MiB, named in eight ways.
    std::string spellings;
    for (std::string folder; folder.size() < 16; folder += "./")
        spellings += fmt::format("mtllib {}big.mtl\n", folder);
    const std::string bigLibrary = "# " + std::string(4 << 20, 'x');
    for (const auto& [name, step, bound, rule, also, memory, files, instructions, time, frames] : cases) {
        SCOPED_TRACE(name);
        runtime.limits = limitsFor(bound, memory, instructions, time);
        const std::string module = fmt::format(R"(
            return {{new = function()
                local zip = zipfile
                local node = (require 'object').new('{}')
                local steps = 0
                function node:step()
                    steps = steps + 1
                    if steps == 2 then {} end
                end
                return node
            end}}
        )",
                                               name, step);
        const std::string archive = [&] {
            switch (files) {
            case Files::big: return store({{"main.lua", module}, {"big.json", document}, {"big.png", picture}});
            case Files::damaged: {
                std::string bytes =
                    test::archiveOf({{"main.lua", module}, {"bad.json", damagedText}, {"bad.png", damagedPicture}});
                bytes[bytes.find(damagedText.substr(0, 64))] = 'y';
                const std::string name = content::md5Hex(bytes) + ".zip";
                EXPECT_TRUE(host::documents(name).writeAll(bytes));
                return name;
            }
            case Files::model:
                return store({{"main.lua", module},
                              {"m.obj", libraries},
                              {"e.mtl", ""},
                              {"spelt.obj", spellings},
                              {"big.mtl", bigLibrary}});
            case Files::script: break;
            }
            return store({{"main.lua", module}});
        }();
        const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
        ASSERT_TRUE(loader->content());
        const std::string error = [&] {
            switch (bound) {
            case Bound::instructions: return fmt::format("ran past its {} instructions", runtime.limits.instructions);
            case Bound::time: return fmt::format("ran past its {} ms of processor time", runtime.limits.time.count());
            case Bound::memory: return fmt::format("ran past its {} MiB of memory", runtime.limits.memory >> 20);
            case Bound::heap:
                return fmt::format("ran past its {:g} MiB of memory for its own values",
                                   static_cast<double>(runtime.limits.heap) / (1 << 20));
            case Bound::rule: break;
            }
            return std::string("set a finaliser ('__gc')");
        }();
        const char* stopped = bound == Bound::rule                             ? rule
                              : bound == Bound::memory || bound == Bound::heap ? "ran out of memory"
                                                                               : "ran on for too long";
        driver.host.log.expectError(error);
        const std::string line = fmt::format("ERROR: zip_object({}):main.lua {} and was stopped", archive, stopped);
        driver.host.log.expectError(line);
        if (also)
            driver.host.log.expectError(also);
        driver.frame();
        // What the earlier rows drew is drawn here, on this thread, at the next switch of framebuffer: not in this
        // one's frames.
        glFinish();
        const auto start = processorTime();
        driver.frame();
        driver.frame();
        EXPECT_LT(processorTime() - start, frames);
        driver.frame();
        EXPECT_FALSE(loader->parent());
        EXPECT_FALSE(driver.find(name));
        EXPECT_EQ(driver.host.log.count(error), 1);
        EXPECT_EQ(driver.host.log.count(line), 1);
        driver.host.log.clear();
    }
    EXPECT_THAT(pixel(), isColor(kRed));

    // One whose constructor never ends does not run.
    runtime.limits = {};
    driver.host.log.expectError("could not run");
    const auto loader = driver.root().add<content::ZipObject>(
        host::documents(store({{"main.lua", "return {new = function() while true do end end}"}})));
    EXPECT_FALSE(loader->content());
}

// The watchdog stops a script that runs on past its time, through the signal and its handler on the app thread. The
// script calls into the C library at each step, where the thread checker lets a signal through, so that this test
// runs under it too.
TEST_F(ScriptTest, TheWatchdogStopsAScriptThatCallsIntoTheLibrary) {
    runtime.limits = limitsFor(Bound::time, 64 << 20, 0);
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new('calling')
            function node:step() local i = 0 while true do i = i + 1 local s = ('x'):rep(64) .. i end end
            return node
        end}
    )"}});
    const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
    ASSERT_TRUE(loader->content());
    driver.host.log.expectError("ran past its 200 ms of processor time");
    driver.host.log.expectError("ran on for too long and was stopped");
    driver.frame();
    driver.frame();
    EXPECT_FALSE(loader->parent());
}

// The collector cannot see what a bitmap or a blur holds, so dropped ones are collected when their pixels would pass
// the limit; and a texture that is deleted by its name gives its pixels back at once, with the framebuffer that draws
// into it.
// A package's texture made again while none of its calls runs, as a label is when the app renders it anew, still counts
// in its memory, until it goes.
TEST_F(ScriptTest, APictureMadeAgainOutsideItsPackagesCallsStaysCharged) {
    lua::State state;
    const auto bitmap = host::Bitmap::newWithSize(512, 512, 32).value();
    ASSERT_TRUE(lua::protect(state.get(), [](lua_State*) {}));
    const std::size_t before = state.memoryInUse();
    std::shared_ptr<scene::Texture> texture;
    ASSERT_TRUE(lua::protect(state.get(), [&](lua_State*) { texture = scene::createTexture(bitmap, "charged"); }));
    const std::size_t charged = state.memoryInUse();
    EXPECT_GE(charged - before, bitmap.bytes().size());
    texture->upload(bitmap);
    EXPECT_EQ(state.memoryInUse(), charged);
    texture.reset();
    EXPECT_EQ(state.memoryInUse(), before);
}

TEST_F(ScriptTest, APackageThatDropsWhatItMakesIsNeverStopped) {
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new('dropping')
            local picture, deleted = require('bitmap').newWithSize(1024, 1024), {}
            function node:step()
                local bitmap = require('bitmap').newWithSize(2048, 2048)
                local target, texture = require('effect_helper').createFramebufferAndTexture(512, 512, true)
                require('glib').deleteTexture(texture)
                local blurs = {require('gaussian_blur').new(1024, 1024, true, 0),
                               require('gaussian_blur').new(1024, 1024, true, 0)}
                deleted[#deleted + 1] = require('glib').createTexture(picture)
                require('glib').deleteTexture(deleted[#deleted])
                frames = (frames or 0) + 1
                node.frames = frames
            end
            return node
        end}
    )"}});
    const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
    ASSERT_TRUE(loader->content());
    const std::size_t textures = scene::GlResources::instance().textureCount();
    for (int frame = 0; frame < 200; ++frame)
        driver.frame();
    EXPECT_TRUE(loader->parent());
    EXPECT_THAT(driver.host.log.lines(), testing::Not(testing::Contains(HasSubstr("stopped"))));
    // What it dropped has gone: the blurs' framebuffers, and all but the deleted textures that it keeps.
    EXPECT_LT(scene::GlResources::instance().textureCount(), textures + 200 + 40);
}

// The heaviest work that a package of the app's does, a constructor that shows four pictures of the image node's
// largest size from its archive, is within its budget, also with the checkers on a loaded machine. So is decoding them
// itself, through `bitmap` and `sys`, and showing one.
TEST_F(ScriptTest, APackageThatShowsFourLargePicturesIsNeverStopped) {
    const std::string picture = test::pngOf(test::plainPicture({2048, 2048}, {0, 0, 255}));
    for (const char* shown :
         {"node:add((require 'image').new(i .. '.png'))", "bitmaps[i] = decode(zipfile:readAll(i .. '.png'))"}) {
        SCOPED_TRACE(shown);
        const std::string archive = store({{"1.png", picture},
                                           {"2.png", picture},
                                           {"3.png", picture},
                                           {"4.png", picture},
                                           {"main.lua", fmt::format(R"(
            return {{new = function()
                local node, bitmaps = (require 'object').new('pictures'), {{}}
                for i = 1, 4 do
                    local decode = i % 2 == 0 and (require 'sys').loadBitmapFromData or (require 'bitmap').newFromData
                    {}
                end
                if #bitmaps > 0 then node:add((require 'image').new(bitmaps[4], 'bitmap')) end
                return node
            end}}
        )",
                                                                    shown)}});
        const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
        ASSERT_TRUE(loader->content());
        driver.frame();
        driver.frame();
        EXPECT_TRUE(loader->parent());
        EXPECT_THAT(driver.host.log.lines(), testing::Not(testing::Contains(HasSubstr("stopped"))));
        EXPECT_THAT(pixel(), isColor({0, 0, 255}));
        loader->removeSelf();
    }
}

// Nothing that a package passes crashes the app or reaches undefined behaviour, and what it is refused it may catch.
TEST_F(ScriptTest, APackageCannotCrashTheAppWithWhatItPasses) {
    const auto package = show({{"deep.json", std::string(120, '[') + std::string(120, ']')},
                               {"deeper.json", std::string(200, '[') + std::string(200, ']')},
                               {"huge.json", R"({"most": 18446744073709551615, "least": -9223372036854775808})"},
                               {"main.lua", R"(
        return {new = function()
            local files = require 'jsonfile'
            local depth, nested = 0, files.read('deep.json')
            while nested do depth, nested = depth + 1, nested[1] end
            print('deep', depth, files.read('deeper.json'))
            local huge = files.read('huge.json')
            print('huge', math.type(huge.most), huge.most == 2^64, math.type(huge.least), huge.least == math.mininteger)

            -- A layer's size that no texture can have is refused where it is set, as it is by 'new'.
            local layer = (require 'fbo_object').new('layer', 16, 16)
            print('resize', select(2, pcall(layer.resize, layer, 0/0, 16)))
            print('width', select(2, pcall(function() layer.size.width = 1/0 end)))
            print('height', select(2, pcall(function() layer.size.height = -1 end)), layer.size.height)
            layer.size.width = 32
            print('plain', pcall(function() (require 'object').new().size.width = 1e308 end))
            return layer
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains("deep\t120\tnil"));
    EXPECT_TRUE(driver.host.log.contains("huge\tfloat\ttrue\tinteger\ttrue"));
    const auto said = [&](std::string_view start) {
        return std::ranges::count_if(driver.host.log.lines(), [&](const std::string& line) {
            return line.starts_with(start) && line.find("is not a side from 0 to 16384") != std::string::npos;
        });
    };
    EXPECT_EQ(said("resize\t"), 1);
    EXPECT_EQ(said("width\t"), 1);
    EXPECT_EQ(said("height\t"), 1);
    EXPECT_TRUE(driver.host.log.contains("plain\ttrue"));
    EXPECT_EQ(package->node()->size.width.get(), 32);
    EXPECT_EQ(package->node()->size.height.get(), 16);
    driver.frame();
    EXPECT_TRUE(scene::checkGlError("after the refused sizes"));
}

// A lazy loader's parameter is logged through its own '__tostring', which is package code like any other, called by
// the app: one that never ends is stopped, and one that fails stops the package too, since the app cannot give it the
// error.
TEST_F(ScriptTest, APackagesCodeThatTheAppCallsIsBudgeted) {
    runtime.limits.instructions = 1'000'000;
    runtime.limits.countEachInstruction = true;
    const struct {
        const char* text;
        const char* error;
        const char* stopped;
    } cases[] = {
        {"while true do end", "ran past its 1000000 instructions", "ran on for too long and was stopped"},
        {"error('no text for it')", "no text for it", "raised an error that it could not be given"},
    };
    for (const auto& [text, error, stopped] : cases) {
        SCOPED_TRACE(text);
        const std::string archive = store({{"main.lua", fmt::format(R"(
            return {{new = function()
                return (require 'lazyziprequire2').new('absent.zip', 'module',
                    setmetatable({{}}, {{__tostring = function() {} end}}))
            end}}
        )",
                                                                    text)}});
        const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
        ASSERT_TRUE(loader->content());
        driver.host.log.expectError(error);
        driver.host.log.expectError(stopped);
        driver.host.log.expectError("ERROR: ziprequire(absent.zip):module.lua failed:");
        dynamic_cast<widgets::LazyLoader&>(*loader->content()).load_content();
        driver.frame();
        EXPECT_FALSE(loader->parent());
        driver.host.log.clear();
    }
}

// A class in use as a metatable is a table as any other: its length is its own, also where it has a metatable of its
// own, and it equals a copy of it.
TEST_F(ScriptTest, AClassInUseAsAMetatableIsStillAPlainTable) {
    const auto package = show({{"main.lua", R"(
        local Base = {}
        local Class = setmetatable({x = 1}, {__index = Base})
        local object = setmetatable({}, Class)
        for i = 1, 30000 do table.insert(Class, i) end
        table.remove(Class)
        local Plain = {x = 1}
        setmetatable({}, Plain)
        print('class', #Class, recursive_compare(Plain, shallowCopy(Plain)), getmetatable(object) == Class)
        return {new = function() return (require 'object').new() end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains("class\t29999\ttrue\ttrue"));
}

// What a package replaced or set on the app's own nodes is theirs again once it goes: the root's `press`, a button's
// `click` and a draw hook. A callback that the app set afresh meanwhile stays.
TEST_F(ScriptTest, WhatAStoppedPackageSetOnTheAppsNodesIsTheirsAgain) {
    const auto button = driver.root().add<scene::Circle>("own button", Size{200, 200}, Color{0, 0, 1});
    int clicks = 0;
    int drawn = 0;
    button->click = [&] { ++clicks; };
    button->preDraw = [&] { ++drawn; };
    const auto later = driver.root().add<scene::Circle>("later button", Size{100, 100}, Color{0, 1, 0});
    later->moveTo(0, 300);
    int laterClicks = 0;
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            local root = (require 'scene').instance().scenestack[1]
            local own, later
            for _, child in ipairs(root.children) do
                if child.identifier == 'image(own button)' then own = child end
                if child.identifier == 'image(later button)' then later = child end
            end
            -- A press low on the screen never ends.
            function root:press(x, y) if y > 600 then while true do end end end
            function own:click() print('taken') end
            function own:preDraw() end
            function later:click() print('taken') end
            return (require 'object').new('hanging')
        end}
    )"}});
    const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
    ASSERT_TRUE(loader->content());
    driver.frame();
    driver.tap(*button);
    EXPECT_EQ(clicks, 0) << "the package took the root's presses";
    const int drawnBefore = drawn;
    later->click = [&] { ++laterClicks; };
    driver.host.log.expectError("ran past its");
    driver.host.log.expectError("ran on for too long and was stopped");
    driver.tap(*later);
    driver.frame();
    ASSERT_FALSE(loader->parent());
    driver.tap(*button);
    driver.tap(*later);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(laterClicks, 1);
    EXPECT_GT(drawn, drawnBefore);
    EXPECT_FALSE(driver.host.log.contains("taken"));
}

// What a package hangs on the app's own nodes goes with it when it is stopped, and the app's nodes stay.
TEST_F(ScriptTest, WhatAStoppedPackageHungOnTheAppsNodesGoesWithIt) {
    const auto own = driver.root().add<scene::Rectangle>(Size{480, 854}, Color{0, 0, 1});
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            local root = (require 'scene').instance().scenestack[1]
            root:add((require 'rectangle').new(480, 854, {1, 0, 0}))
            root:add((require 'object').new('hung'))
            local node = (require 'object').new('hanging')
            function node:step() while true do end end
            return node
        end}
    )"}});
    const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
    ASSERT_TRUE(loader->content());
    ASSERT_TRUE(driver.find("hung"));
    const auto hung = driver.find("hung")->shared();
    driver.host.log.expectError("ran past its");
    driver.host.log.expectError("ran on for too long and was stopped");
    EXPECT_THAT(pixel(), isColor(kRed));
    driver.frame();
    EXPECT_FALSE(loader->parent());
    EXPECT_FALSE(driver.find("hung"));
    EXPECT_FALSE(hung->parent()) << "taken off, it names no parent";
    EXPECT_TRUE(own->parent());
    EXPECT_THAT(pixel(), isColor({0, 0, 255}));
}

// A node that the app's own code makes while a package runs is the app's, though the package asked for the press that
// made it: it stays when the package goes.
TEST_F(ScriptTest, WhatTheAppsCodeMakesInAPackagesCallIsTheApps) {
    const auto button = driver.root().add<scene::Rectangle>(Size{100, 100}, Color{0, 0, 1});
    button->relativePress = [&button = *button](Point) { button.add(scene::make<scene::Node>("the app's")); };
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            local root = (require 'scene').instance().scenestack[1]
            root.children[1]:press(0, 0)
            local node = (require 'object').new('pressing')
            function node:step() while true do end end
            return node
        end}
    )"}});
    const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
    ASSERT_TRUE(loader->content());
    ASSERT_TRUE(driver.find("the app's"));
    driver.host.log.expectError("ran past its");
    driver.host.log.expectError("ran on for too long and was stopped");
    driver.frame();
    driver.frame();
    EXPECT_FALSE(loader->parent());
    EXPECT_TRUE(driver.find("the app's"));
}

// One frame's budget is the frame's, however many packages run in it: two that each run on for ever end it within the
// one budget, and both are stopped.
TEST_F(ScriptTest, PackagesInOneFrameShareItsBudget) {
    runtime.limits.time = std::chrono::milliseconds(200);
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new('spinning')
            function node:step() while true do end end
            return node
        end}
    )"}});
    const auto first = driver.root().add<content::ZipObject>(host::documents(archive));
    const auto second = driver.root().add<content::ZipObject>(host::documents(archive));
    ASSERT_TRUE(first->content() && second->content());
    driver.host.log.expectError("ran past its 200 ms of processor time");
    driver.host.log.expectError("ran on for too long and was stopped");
    const auto start = processorTime();
    driver.frame();
    EXPECT_LT(processorTime() - start, std::chrono::milliseconds(200) * 3 / 2);
    driver.frame();
    EXPECT_FALSE(first->parent());
    EXPECT_FALSE(second->parent());
}

// The heap's limit leaves out characters, however they are made, and counts each object that may be a weak key at
// more than its size, so that a list of numbers has the room that as many bytes of small tables have not.
TEST_F(ScriptTest, TheHeapsLimitLeavesOutCharactersAndChargesObjects) {
    runtime.limits.heap = std::size_t{2} << 20;
    const struct {
        const char* what;
        const char* body;
        bool fits;
    } cases[] = {
        {"a string", "local s = ('x'):rep(8 << 20) assert(#s == 8 << 20)", true},
        {"a string built in a buffer",
         "local t = {} for i = 1, 1024 do t[i] = ('y'):rep(8192) end "
         "assert(#table.concat(t) == 8 << 20)",
         true},
        {"65,536 numbers", "local t = {} for i = 1, 1 << 16 do t[i] = i end", true},
        // 448 KiB of tables, but each charged at 184 bytes.
        {"8,000 tables", "local t = {} for i = 1, 8000 do t[i] = {} end", false},
        {"8,000 functions", "local t = {} for i = 1, 8000 do t[i] = function() return i end end", false},
    };
    for (const auto& [what, body, fits] : cases) {
        SCOPED_TRACE(what);
        const auto running = run({{"main.lua", checking(body)}});
        EXPECT_EQ(bool(running), fits);
        if (!running) {
            EXPECT_THAT(running.error(), HasSubstr("ran past its 2 MiB of memory for its own values"));
        }
    }
}

// Classes, inheritance, closing, `pairs`, errors, the global table's keys and weak tables behave as in stock Lua.
TEST_F(ScriptTest, ClassesAndWeakTablesBehaveAsInStockLua) {
    const auto package = show({{"main.lua", checking(R"(
        local Base = {greet = function() return 'hello' end}
        local class = Base
        for i = 1, 1000 do class = setmetatable({}, {__index = class}) end
        assert(class.greet() == 'hello')
        local Derived = setmetatable({}, {__index = Base})
        Derived.__index = Derived
        local object = setmetatable({}, Derived)
        assert(object.greet() == 'hello' and getmetatable(object) == Derived)
        assert(select(1, pairs(Derived)) == next)
        local ok, e = pcall(function() local x <close> = Derived end)
        assert(not ok and e:find("variable 'x' got a non%-closable value"), e)
        ok, e = pcall(function() return object:absent() end)
        assert(not ok and e:find("method 'absent'"), e)
        assert(_G[{}] == nil and _G[true] == nil and _G[1] == nil)
        local prototypes = {}
        for i = 1, 10000 do prototypes[i] = setmetatable({}, Derived) end

        local keys = setmetatable({}, {__mode = 'k'})
        local values = setmetatable({}, {__mode = 'v'})
        local late = setmetatable({}, {})
        getmetatable(late).__mode = 'k'
        local kept = {}
        keys[kept], keys[{}], values[1], values[2], late[{}] = 1, 2, kept, {}, 3
        collectgarbage()
        assert(keys[kept] == 1 and next(keys, kept) == nil and next(keys) == kept)
        assert(values[1] == kept and values[2] == nil and next(late) == nil)
        local chain, key = setmetatable({}, {__mode = 'k'}), {}
        local first = key
        for i = 1, 2000 do local next = {} chain[key] = next key = next end
        collectgarbage()
        local count = 0
        for _ in pairs(chain) do count = count + 1 end
        assert(count == 2000 and first)
        print('stock', #prototypes)
    )")}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains("stock\t10000"));
}

// Coroutines and weak tables give in a package what they give in a bare state of the library: each section returns a
// text of what it saw, with the places in error messages cut off, since the chunks' names differ.
TEST_F(ScriptTest, CoroutinesAndWeakTablesGiveWhatTheLibrarysGive) {
    constexpr const char* kCommon = R"(
        local out = {}
        local function put(...)
            local t = table.pack(...)
            for i = 1, t.n do t[i] = (tostring(t[i]):gsub('^.-:%d+: ', '')) end
            out[#out + 1] = table.concat(t, ' ', 1, t.n)
        end
        local function count(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end
    )";
    const struct {
        const char* name;
        const char* body;
    } sections[] = {
        {"lifecycle", R"(
            local co
            co = coroutine.create(function(a, b)
                put('in', a, b, coroutine.status(co), coroutine.isyieldable())
                local c, d = coroutine.yield(a + b)
                put('back', c, d)
                local e = coroutine.yield()
                return e, 'end'
            end)
            put(coroutine.status(co), coroutine.isyieldable())
            put(coroutine.resume(co, 1, 2))
            put(coroutine.status(co))
            put(coroutine.resume(co, 'x', 'y'))
            put(coroutine.resume(co, 'last'))
            put(coroutine.status(co), coroutine.resume(co))
            put(pcall(coroutine.resume, 1))
            put(select('#', coroutine.resume(coroutine.create(function() return end))))
            local many = {coroutine.resume(coroutine.create(function(...) return ... end), table.unpack({}, 1, 200))}
            put(#many, many[1])
            local main, ismain = coroutine.running()
            put(type(main), ismain)
        )"},
        {"nesting", R"(
            local outer, inner
            inner = coroutine.create(function()
                put('outer is', coroutine.status(outer), 'inner is', coroutine.status(inner))
                put(coroutine.resume(outer))
                put(coroutine.resume(inner))
                coroutine.yield('from inner')
            end)
            outer = coroutine.create(function() put(coroutine.resume(inner)) return 'outer done' end)
            put(coroutine.resume(outer))
            local function chain(n)
                if n == 0 then return coroutine.yield('bottom') end
                return coroutine.wrap(function() return chain(n - 1) end)()
            end
            put(coroutine.wrap(function() return chain(50) end)())
            local function resumed(n)
                if n == 0 then return 'bottom' end
                local co = coroutine.create(resumed)
                local ok, v = coroutine.resume(co, n - 1)
                return ok and v or ('failed at ' .. n .. ': ' .. tostring(v))
            end
            for _, depth in ipairs({50, 150, 190}) do put(depth, resumed(depth)) end
        )"},
        {"wrap and errors", R"(
            local f = coroutine.wrap(function(x) coroutine.yield(x) error('broke') end)
            put(f(7))
            put(pcall(f))
            put(pcall(f))
            local object = {}
            local co = coroutine.create(function() error(object) end)
            local ok, e = coroutine.resume(co)
            put(ok, e == object, coroutine.status(co))
            put(coroutine.resume(coroutine.create(function() local x = nil + 1 end)))
            put(pcall(coroutine.wrap, 'x'))
            put(pcall(coroutine.create))
            put(pcall(coroutine.yield, 1))
            local g = coroutine.wrap(function() return 1, nil, 3 end)
            put(select('#', g()))
        )"},
        {"generators", R"(
            local function permgen(a, n)
                n = n or #a
                if n <= 1 then coroutine.yield(a) else
                    for i = 1, n do
                        a[n], a[i] = a[i], a[n]
                        permgen(a, n - 1)
                        a[n], a[i] = a[i], a[n]
                    end
                end
            end
            local seen = {}
            for p in coroutine.wrap(function() permgen({1, 2, 3, 4}) end) do seen[#seen + 1] = table.concat(p) end
            put(#seen, seen[1], seen[24])
            local function gen(n) return coroutine.wrap(function() for i = 2, n do coroutine.yield(i) end end) end
            local function filter(p, g)
                return coroutine.wrap(function()
                    for n in g do if n % p ~= 0 then coroutine.yield(n) end end
                end)
            end
            local primes, x = {}, gen(200)
            while true do
                local n = x()
                if n == nil then break end
                primes[#primes + 1] = n
                x = filter(n, x)
            end
            put(#primes, primes[#primes])
        )"},
        {"yields across", R"(
            local co = coroutine.wrap(function()
                local ok, v = pcall(function() return coroutine.yield('in pcall') + 1 end)
                put('pcall gave', ok, v)
                local ok2, e = pcall(function() coroutine.yield('again') error('after') end)
                put('pcall caught', ok2, e)
                local mt = {__index = function(t, k) return coroutine.yield('index ' .. k) end,
                            __lt = function(a, b) return coroutine.yield('less') end,
                            __concat = function(a, b) return coroutine.yield('concat') end,
                            __eq = function(a, b) return coroutine.yield('equal') end,
                            __add = function(a, b) return coroutine.yield('add') end}
                local a, b = setmetatable({}, mt), setmetatable({}, mt)
                put('got', a.key, a < b, a .. b, a == b, a + 1)
                put(pcall(table.sort, {3, 2, 1}, function(x, y) coroutine.yield() return x < y end))
                put(pcall(string.gsub, 'abc', '%w', function(c) coroutine.yield(c) end))
                local t = {}
                for i = 1, 3 do t[i] = coroutine.yield('loop ' .. i) end
                return table.concat(t, ',')
            end)
            local answers = {5, nil, 'K', true, 'C', false, 3, 'a', 'b', 'c'}
            local got = co()
            for i = 1, #answers + 1 do
                put('yielded', got)
                got = co(answers[i])
                if got == 'a,b,c' or got == nil then break end
            end
            put('finally', got)
        )"},
        {"closing", R"(
            local log = {}
            local function closer(name) return setmetatable({}, {__close = function(_, e) log[#log + 1] = name .. ':' .. tostring(e) end}) end
            local co = coroutine.create(function()
                local a <close> = closer('a')
                local b <close> = closer('b')
                coroutine.yield()
            end)
            coroutine.resume(co)
            put(coroutine.close(co), coroutine.status(co), table.concat(log, ' '))
            log = {}
            co = coroutine.create(function()
                local a <close> = setmetatable({}, {__close = function() error('in close') end})
                coroutine.yield()
            end)
            coroutine.resume(co)
            put(coroutine.close(co))
            put(coroutine.close(coroutine.create(print)))
            local calls = 0
            local counted = setmetatable({3, 1, 2}, {__len = function(t) calls = calls + 1 return rawlen(t) end})
            table.sort(counted)
            put('sorted', table.concat(counted, ','), 'length asked', calls)
            co = coroutine.create(function() error({}) end)
            coroutine.resume(co)
            local ok, e = coroutine.close(co)
            put(ok, type(e))
            put(pcall(coroutine.close, coroutine.running()))
            co = coroutine.wrap(function()
                local x <close> = setmetatable({}, {__close = function() coroutine.yield('closing') log[#log + 1] = 'closed' end})
                return 'body'
            end)
            put(co(), co(), table.concat(log, ' '))
        )"},
        {"many", R"(
            local cos = {}
            for i = 1, 1000 do
                cos[i] = coroutine.create(function(x) while true do x = coroutine.yield(x * 2) end end)
                coroutine.resume(cos[i], i)
            end
            local sum = 0
            for i = 1, 1000 do sum = sum + select(2, coroutine.resume(cos[i], i)) end
            cos = nil
            collectgarbage()
            put(sum)
            local function deep(n) if n == 0 then return coroutine.yield('deep') end return deep(n - 1) end
            local co = coroutine.create(deep)
            put(coroutine.resume(co, 2000))
            put(coroutine.resume(co, 'up'))
        )"},
        {"argument errors", R"(
            local names = {'coroutine.resume', 'coroutine.close', 'coroutine.wrap', 'coroutine.status',
                           'coroutine.create', 'table.sort', 'table.move', 'table.insert', 'table.remove',
                           'table.concat', 'table.unpack', 'string.rep', 'string.find', 'string.match',
                           'string.gmatch', 'string.gsub', 'string.format', 'string.byte', 'load', 'setmetatable',
                           'getmetatable', 'collectgarbage', 'pcall', 'xpcall', 'select', 'rawlen', 'next', 'ipairs',
                           'tonumber', 'utf8.len', 'math.floor'}
            for _, name in ipairs(names) do
                local library, field = name:match('^(%w+)%.(%w+)$')
                local f = library and _G[library][field] or _G[name]
                for _, args in ipairs({{}, {{}}, {1, 'x'}, {'x', {}}, {123}}) do
                    local ok, e = pcall(f, table.unpack(args))
                    put(name, ok, ok and type(e) or e)
                end
            end
        )"},
        {"weak keys and values", R"(
            local keys = setmetatable({}, {__mode = 'k'})
            local values = setmetatable({}, {__mode = 'v'})
            local both = setmetatable({}, {__mode = 'kv'})
            local live = {}
            for i = 1, 100 do
                keys[{}] = i
                values[i] = {}
                both[{}] = {}
            end
            keys[live], keys['text'], keys[1], keys[true] = 'a', 'b', 'c', 'd'
            values[101], values[102], values[103], values[104] = live, 'text', 3, print
            both[live], both['x'], both[2] = live, {}, 'two'
            collectgarbage()
            put(count(keys), keys[live], keys.text, keys[1], keys[true])
            put(count(values), values[101] == live, values[102], values[103], values[104] == print)
            put(count(both), both[live] == live, both.x, both[2])
            local functions = setmetatable({}, {__mode = 'k'})
            functions[function() end] = 1
            functions[coroutine.create(print)] = 2
            local kept = function() end
            functions[kept] = 3
            collectgarbage()
            put(count(functions), functions[kept])
            local arr = setmetatable({}, {__mode = 'v'})
            for i = 1, 10 do arr[i] = (i % 2 == 0) and live or {} end
            collectgarbage()
            local present = {}
            for i = 1, 10 do present[#present + 1] = arr[i] and 1 or 0 end
            put(table.concat(present))
        )"},
        {"ephemerons", R"(
            local e = setmetatable({}, {__mode = 'k'})
            do
                local k = {}
                e[k] = {k}
            end
            collectgarbage()
            put('self reference kept:', count(e))
            local first = {}
            local k = first
            for i = 1, 1000 do local n = {} e[k] = n k = n end
            k = nil
            collectgarbage()
            put('chain while first lives:', count(e))
            first = nil
            collectgarbage()
            put('chain once it goes:', count(e))
            local a, b = {}, {}
            local e1 = setmetatable({}, {__mode = 'k'})
            local e2 = setmetatable({}, {__mode = 'k'})
            e1[a] = b
            e2[b] = {'reached'}
            collectgarbage()
            put(e2[b][1], count(e1), count(e2))
            a = nil
            collectgarbage()
            put(count(e1), count(e2))
            local strong = {}
            e[{}] = strong
            strong.back = next(e)
            collectgarbage()
            put('value holding its key:', count(e))
        )"},
        {"modes that change", R"(
            local mt = {}
            local t = setmetatable({}, mt)
            t[{}] = 1
            mt.__mode = 'k'
            collectgarbage()
            put(count(t))
            mt.__mode = nil
            t[{}] = 2
            collectgarbage()
            put(count(t))
            mt.__mode = 'v'
            t[1] = {}
            collectgarbage()
            put(count(t), t[1])
            setmetatable(t, nil)
            t[2] = {}
            collectgarbage()
            put(count(t))
            local self = setmetatable({}, {__mode = 'kv'})
            self[self] = self
            collectgarbage()
            put(count(self), self[self] == self)
            local big = setmetatable({}, {__mode = 'k'})
            for i = 1, 10000 do big[{}] = i end
            collectgarbage()
            put(count(big), next(big))
            local strings = setmetatable({}, {__mode = 'kv'})
            for i = 1, 100 do strings['k' .. i] = 'v' .. i end
            collectgarbage()
            put(count(strings), strings.k50)
        )"},
    };
    for (const auto& [name, body] : sections) {
        SCOPED_TRACE(name);
        const std::string chunk = fmt::format("{} do {} end return table.concat(out, '\\n')", kCommon, body);
        lua_State* bare = luaL_newstate();
        luaL_openlibs(bare);
        ASSERT_EQ(luaL_dostring(bare, chunk.c_str()), LUA_OK) << lua_tostring(bare, -1);
        const std::string expected = lua_tostring(bare, -1);
        lua_close(bare);
        const auto package = show(
            {{"main.lua", fmt::format("local function run() {} end print('section', run()) {}", chunk, checking(""))}});
        ASSERT_TRUE(package);
        EXPECT_TRUE(driver.host.log.contains("section\t" + expected))
            << "stock:\n"
            << expected << "\npackage:\n"
            << fmt::format("{}", fmt::join(driver.host.log.lines(), "\n"));
        driver.host.log.clear();
    }
}

// The list functions of a package are its own, for what a `__len` may make them do: they give what the library's give,
// errors included.
TEST_F(ScriptTest, TheListFunctionsAreTheLibrarys) {
    constexpr const char* kCalls = R"(
        local results = {}
        local function try(f, ...)
            local t = {1, 2, 3}
            local ok, e = pcall(f, t, ...)
            results[#results + 1] = tostring(ok) .. ' ' .. tostring(e) .. ' ' .. table.concat(t, ',')
        end
        for _, position in ipairs({1, 2, 4, 0, 5, -1, 2^53}) do
            try(table.insert, position, 'x')
            try(table.remove, position)
        end
        try(table.insert, 'x')
        try(table.insert)
        try(table.insert, 1, 2, 3)
        try(table.remove)
        results[#results + 1] = tostring(table.remove({}))
        results[#results + 1] = tostring(table.remove({}, 0))
        results[#results + 1] = select(2, pcall(table.insert, 5, 1))
        results[#results + 1] = select(2, pcall(table.remove, nil))
        local told = setmetatable({}, {__len = function() return 2 end})
        table.insert(told, 'a')
        results[#results + 1] = tostring(told[3]) .. ' ' .. tostring(table.remove(told, 1))
        return table.concat(results, '; ')
    )";
    lua_State* bare = luaL_newstate();
    luaL_openlibs(bare);
    ASSERT_EQ(luaL_dostring(bare, kCalls), LUA_OK) << lua_tostring(bare, -1);
    const std::string expected = lua_tostring(bare, -1);
    lua_close(bare);
    const auto package = show(
        {{"main.lua", fmt::format("local function calls() {} end print('lists', calls()) {}", kCalls, checking(""))}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains("lists\t" + expected)) << expected;
}

// A package may keep the app's own nodes, as the scene hands them out: at the end they go all the same, and so does
// the package, though the app's tree holds it and it holds the tree.
TEST_F(ScriptTest, APackageThatKeepsTheAppsRootLetsItGoAtTheEnd) {
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            kept = (require 'scene').instance().scenestack[1]
            return (require 'object').new('keeping')
        end}
    )"}});
    ASSERT_TRUE(driver.root().add<content::ZipObject>(host::documents(archive))->content());
    driver.frame();
    EXPECT_GT(scene::Scene::instance().nodeCount(), 0U);
    scene::Scene::instance().shutDown();
    EXPECT_EQ(scene::Scene::instance().nodeCount(), 0U);
}

// A package's step that reaches for its own loader, or for the app's nodes, gets an error, and the package and the app
// go on as they were: the app's node still takes a tap once the package has gone.
TEST_F(ScriptTest, APackageChangesOnlyTheNodesThatItMade) {
    const auto own = driver.root().add<scene::Rectangle>(Size{480, 854}, Color{0, 0, 1});
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new('reaching')
            local steps = 0
            function node:step()
                steps = steps + 1
                if steps == 1 then self.parent:unload() end
                if steps == 2 then (require 'scene').instance().scenestack[1].children = {} end
                if steps == 3 then (require 'scene').instance().scenestack[1].children[1].active = false end
                if steps == 4 then
                    collectgarbage()
                    local app = (require 'scene').instance().scenestack[1].children[1]
                    print('still stepping', app:width(), app.color.blue, app.position.x, app.active)
                end
            end
            return node
        end}
    )"}});
    const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
    ASSERT_TRUE(loader->content());
    driver.host.log.expectError("unload only the nodes that it made");
    driver.host.log.expectError("take off only the nodes that it made");
    driver.host.log.expectError("change only the nodes that it made");
    for (int i = 0; i < 5; ++i)
        driver.frame();
    // It reads what it may not change.
    EXPECT_TRUE(driver.host.log.contains("still stepping\t480\t1\t0\ttrue"));
    EXPECT_TRUE(loader->content());
    EXPECT_EQ(own->parent(), &driver.root());
    EXPECT_THAT(pixel(), isColor({0, 0, 255}));
    // Once the package goes, the app's node still takes a tap.
    loader->unload();
    driver.frame();
    int taps = 0;
    own->relativePress = [&](Point) { ++taps; };
    driver.tap(*own);
    EXPECT_EQ(taps, 1);
}

// A document that is not JSON reads as nil, with what is wrong and where; so do a number beyond any double and half of
// a surrogate pair. A failing callback's error is cut in the log as `print` is.
TEST_F(ScriptTest, WhatIsWrongIsSaidButNotWhole) {
    const auto package = show({{"huge.json", "[1, 1e400]"}, {"half.json", R"(["\ud800"])"}, {"main.lua", R"(
        return {new = function()
            local jsonfile = require 'jsonfile'
            print('huge', jsonfile.read('huge.json'))
            print('half', jsonfile.read('half.json'))
            local node = (require 'object').new()
            function node:step() error(('x'):rep(1 << 20)) end
            return node
        end}
    )"}});
    ASSERT_TRUE(package);
    for (const char* said :
         {"huge\tnil\thuge.json is not JSON:", "at line 1, column", "number overflow",
          "half\tnil\thalf.json is not JSON:", "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"})
        EXPECT_TRUE(driver.host.log.contains(said)) << said;
    driver.host.log.expectError("ERROR: in step: ");
    driver.frame();
    const auto lines = driver.host.log.lines();
    const auto failure = std::ranges::find_if(lines, [](const std::string& line) { return line.starts_with("ERROR"); });
    ASSERT_NE(failure, lines.end());
    EXPECT_LE(failure->size(), (64 << 10) + 40);
    EXPECT_THAT(*failure, testing::EndsWith("bytes more)"));
}

// What a package's nodes draw in a frame is bounded: thousands of translucent rectangles over the whole screen leave
// the frame well within a second, and the first of them are drawn.
TEST_F(ScriptTest, WhatAPackagesNodesDrawIsBoundedInEachFrame) {
    driver.host.log.expectError("would draw more than 16 screens in a frame");
    const auto package = show({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new()
            for i = 1, 5000 do
                local cover = (require 'rectangle').new(480, 854, {1, 0, 0})
                cover.alpha = i == 1 and 1 or 0.01
                node:add(cover)
            end
            return node
        end}
    )"}});
    ASSERT_TRUE(package);
    driver.frame();
    const auto start = processorTime();
    EXPECT_THAT(pixel(), isColor(kRed));
    EXPECT_LT(processorTime() - start, std::chrono::seconds(1));
    EXPECT_EQ(driver.host.log.count("would draw more than"), 1);
}

// A picture larger than a package may show is refused by the size in its header, before any of it is decoded.
TEST_F(ScriptTest, APictureTooLargeIsRefusedBeforeItIsDecoded) {
    const std::string large = test::pngOf(test::plainPicture({4096, 4096}, {0, 0, 255}));
    driver.host.log.expectError("image bitmap larger than allowed: 4096x4096");
    const auto start = processorTime();
    const auto package = show({{"large.png", large}, {"main.lua", R"(
        return {new = function()
            print('bitmap', require('bitmap').newFromData(zipfile:readAll('large.png')))
            local node = (require 'object').new()
            node:add((require 'image').new('large.png'))
            return node
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_LT(processorTime() - start, std::chrono::milliseconds(100));
    EXPECT_TRUE(driver.host.log.contains("bitmap\tnil\tFailed to load bitmap"));
}

// A stack overflow that a package catches leaves nothing behind at the end: a handle that the collector freed while the
// stack was full, when its finaliser could not run, still lets go of its node when the package goes.
// With the app's limits the stack fills the heap's limit first, which stops the package, and that leaves nothing behind
// either.
TEST_F(ScriptTest, ACaughtStackOverflowLeavesNoNodeBehind) {
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            local root = (require 'scene').instance().scenestack[1]
            root:add((require 'object').new('x'))
            pcall(function() local function f(n) return f(n + 1) + 1 end f(1) end)
            return (require 'object').new('overflowed')
        end}
    )"}});
    // The recursion takes long under the address checker: only the stack is to run out.
    runtime.limits = limitsFor(Bound::memory, std::size_t{160} << 20, 0);
    EXPECT_TRUE(driver.root().add<content::ZipObject>(host::documents(archive))->content());
    driver.frame();
    runtime.limits = {};
    driver.host.log.expectError("ran past its 3.5 MiB of memory for its own values");
    EXPECT_FALSE(driver.root().add<content::ZipObject>(host::documents(archive))->content());
    driver.frame();
    scene::Scene::instance().shutDown();
    EXPECT_EQ(scene::Scene::instance().nodeCount(), 0U);
}

// A list of 300 lazy rows, flung through from end to end, loads and unloads its rows as they pass, and is never
// stopped.
TEST_F(ScriptTest, ALongListOfLazyRowsIsNeverStopped) {
    const std::string archive = store({{"main.lua", R"(
        return {new = function()
            local list = (require 'scrollable').new('rows', 480, 854)
            list.contentsize = {width = 480, height = 300 * 100}
            for i = 1, 300 do
                local row = list:add((require 'object').new('row ' .. i, 480, 100))
                row.position.y = (i - 1) * 100
                row.loaded = false
                function row:load_content()
                    self.loaded = true
                    self.content = self:add((require 'rectangle').new(480, 90, '#ff0000'))
                    self.content:add((require 'text').new('Row ' .. i, 20))
                end
                function row:unload_content()
                    self.loaded = false
                    self.content:removeSelf()
                end
            end
            return list
        end}
    )"}});
    const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
    ASSERT_TRUE(loader->content());
    for (int fling = 0; fling < 12; ++fling) {
        driver.fling({240, 800}, {240, 100});
        driver.pass(1s);
    }
    EXPECT_TRUE(loader->parent());
    EXPECT_THAT(driver.host.log.lines(), testing::Not(testing::Contains(HasSubstr("stopped"))));
    const auto loaded = [&](int row) { return !driver.find(fmt::format("row {}", row))->children().empty(); };
    EXPECT_FALSE(loaded(1)) << "the first rows are unloaded once far away";
    int further = 0;
    for (int row = 20; row <= 300; ++row)
        further += loaded(row) ? 1 : 0;
    EXPECT_GT(further, 0) << "rows further down are loaded as they come near";
}

// A JSON list of 1 MiB, of the places that a family keeps: a name, an address, a note and where each lies.
std::string placesDocument() {
    static constexpr const char* kWords[] = {"school", "football", "practice", "grandma", "birthday", "dentist",
                                             "market", "library",  "swimming", "piano",   "park",     "bakery"};
    std::string document = "[";
    for (unsigned place = 0; document.size() < (1 << 20) - 256; ++place) {
        const auto word = [&](unsigned at) { return kWords[(place * 7 + at * 5) % std::size(kWords)]; };
        document +=
            fmt::format(R"({}{{"name": "{} {}", "address": "{} {} street, {}", "lat": {:.5f}, "lon": {:.5f}, )"
                        R"("note": "{} after {}, then {} and {} with the {} bag"}})",
                        place ? ", " : "", word(0), word(1), place % 200 + 1, word(2), word(3),
                        40 + place % 1000 * 0.01, place % 700 * 0.01, word(4), word(5), word(6), word(7), word(8));
    }
    return document + "]";
}

// Heavy work that a package may do each frame is never stopped, in either build: a thousand coroutines, a model of
// 10,000 faces, 8 KiB of rich text, sorting 100,000 numbers and reading a JSON document of 1 MiB.
TEST_F(ScriptTest, HeavyWorkEachFrameIsNeverStopped) {
    const std::string places = placesDocument();
    const struct {
        const char* name;
        const char* step;
    } rows[] = {
        {"sorting", "local t = {} for i = 1, 1e5 do t[i] = math.random() end table.sort(t) assert(t[1] <= t[1e5])"},
        {"document", "assert(#require('jsonfile').read('places.json') > 4000)"},
        {"coroutines", "local t = {} for i = 1, 1000 do t[i] = coroutine.create(function() coroutine.yield() end) "
                       "coroutine.resume(t[i]) end"},
        {"model",
         "local corner = {vertex = {0, 0, 0}, normal = {0, 0, 1}, texture = {0, 0}} local faces = {} for i = 1, 1e4 do "
         "faces[i] = {corner, corner, corner} end require('glib').modelFromDef({meshes = {{faces = faces}}})"},
        {"rich text", "require('textview_render').renderHtmlWithShadow(('<b>word</b> '):rep(8192 // 12), 480)"},
    };
    for (const auto& [name, step] : rows) {
        SCOPED_TRACE(name);
        const std::string archive = store({{"main.lua", stepping(name, step)}, {"places.json", places}});
        const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
        ASSERT_TRUE(loader->content());
        for (int frame = 0; frame < 5; ++frame)
            driver.frame();
        EXPECT_TRUE(loader->parent());
        EXPECT_THAT(driver.host.log.lines(), testing::Not(testing::Contains(HasSubstr("stopped"))));
        driver.host.log.clear();
        loader->removeSelf();
        driver.frame();
    }
}

} // namespace
} // namespace vosa::script
