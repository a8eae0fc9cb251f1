/*
 * Draws small Lua packages twice, once without the draw pass's shortcuts and once with them, and
 * requires the two frames to match byte for byte. Each case is a fragment of Lua spliced into a
 * common script, which hands it a `root` that already holds the green rectangle. Where a case has
 * hooks, they disturb nodes or GL state in mid-frame, for instance by moving an opaque cover that
 * is still to be drawn. A step function or a matching hook then restores what changed, because the
 * second frame has to start from the same scene as the first.
 */
#include "scene/scene.h"
#include "script/script_test.h"

#include <algorithm>

namespace vosa::script {
namespace {

// A package's hooks run while the scene draws and may change what is still to be drawn, or the GL state; the draw
// pass's shortcuts must give the same picture whatever they do. Each package's steps put back what its hooks change,
// so that both frames begin alike. Every package draws over a green screen.
struct Case {
    const char* name;
    // Reaches the script as an argument of fmt::format, so its own braces stay single, while the
    // template around it has to double every literal brace.
    const char* build;           // in `new`, with `root` made
    const char* error = nullptr; // that the package's drawing logs
};

// The screen is 480 by 854 with y running down from the centre, so its top edge lies at -427. A
// cover 200 high at -327 spans -427 to -227 and hides the green there; moved to 200 it spans 100
// to 300 and bares the top. The photo, 100 pixels scaled by 4.8, is 480 high and meets the same
// edge at -187. Of the twenty full-screen rectangles the last is red and the one beneath it blue,
// so stopping one rectangle earlier in either frame would show.
constexpr Case kCases[] = {
    {"the scissor test turned on after a cut", R"(
        root:add(rectangle.new(480, 200, '#ff0000')).position.y = -327
        local on = root:add(object.new('on', 1, 1))
        root:add(rectangle.new(480, 854, '#0000ff')).alpha = 0.5
        local off = root:add(object.new('off', 1, 1))
        function on:preDraw() gl.glEnable(3089) end
        function off:preDraw() gl.glDisable(3089) end
    )"},
    {"an earlier sibling's preDraw moves a later cover", R"(
        local hook = root:add(object.new('hook', 1, 1))
        local cover = root:add(rectangle.new(480, 200, '#ff0000'))
        function hook:step() cover.position.y = -327 end
        function hook:preDraw() cover.position.y = 200 end
    )"},
    {"an earlier sibling's postUpdate fades a later cover", R"(
        local hook = root:add(object.new('hook', 1, 1))
        local cover = root:add(rectangle.new(480, 200, '#ff0000'))
        cover.position.y = -327
        function hook:step() cover.alpha = 1 end
        function hook:postUpdate() cover.alpha = 0.5 end
    )"},
    {"an earlier sibling's preDraw hides a later cover", R"(
        local hook = root:add(object.new('hook', 1, 1))
        local cover = root:add(rectangle.new(480, 200, '#ff0000'))
        cover.position.y = -327
        function hook:step() cover.visible = true end
        function hook:preDraw() cover.visible = false end
    )"},
    {"an earlier sibling's preDraw removes a later cover", R"(
        local hook = root:add(object.new('hook', 1, 1))
        local cover
        function hook:step()
            cover = root:add(rectangle.new(480, 200, '#ff0000'))
            cover.position.y = -327
        end
        function hook:preDraw() cover:removeSelf() end
    )"},
    {"a grandchild's hook moves a later picture", R"(
        local inner = root:add(object.new('outer', 1, 1)):add(object.new('inner', 1, 1))
        local picture = root:add(image.new('photo.png'))
        picture.scale.x, picture.scale.y = 4.8, 4.8
        function inner:step() picture.position.y = -187 end
        function inner:preDraw() picture.position.y = 200 end
    )"},
    {"a row's hook moves its list's header", R"(
        local list = root:add(object.new('list'))
        local row = list:add(rectangle.new(480, 300, '#ffffff'))
        local header = list:add(rectangle.new(480, 100, '#0000ff'))
        function row:step() header.position.y = -100 end
        function row:postDraw() header.position.y = -350 end
    )"},
    {"covers past what a package may draw in a frame", R"(
        for i = 1, 20 do root:add(rectangle.new(480, 854, i % 2 == 0 and '#ff0000' or '#0000ff')) end
    )",
     "would draw more than"},
    {"a hook takes the next child out of the list", R"(
        local hook = root:add(object.new('hook', 1, 1))
        local taken = root:add(rectangle.new(100, 100, '#ff0000'))
        root:add(rectangle.new(480, 200, '#0000ff'))
        local out = false
        function hook:step()
            if out then root:add(taken, 3) end
            out = false
        end
        function hook:preDraw()
            table.remove(root.children, 3)
            out = true
        end
    )"},
    {"a label's colour table reads through a metatable that moves a later cover", R"(
        local cover
        local color = setmetatable({}, {__index = function()
            if cover then cover.position.y = 200 end
            return 0
        end})
        root:add(text.new('x', 20, nil, color))
        cover = root:add(rectangle.new(480, 200, '#ff0000'))
        local reset = root:add(object.new('reset', 1, 1))
        function reset:step() cover.position.y = -327 end
    )"},
    {"a hook beneath a node with a camera of its own moves a later cover", R"(
        local own = root:add(object.new('holder', 1, 1)):add(object.new('own', 1, 1))
        own:setCamera(scene.instance().camera)
        local cover = root:add(rectangle.new(480, 200, '#ff0000'))
        local inner = own:add(object.new('inner', 1, 1))
        function inner:step() cover.position.y = -327 end
        function inner:preDraw() cover.position.y = 200 end
    )"},
};

TEST_F(ScriptTest, APackagesDrawHooksGiveTheSamePictureWithAndWithoutTheShortcuts) {
    const std::string photo = test::pngOf(test::plainPicture({100, 100}, {200, 40, 90}));
    for (const Case& each : kCases) {
        SCOPED_TRACE(each.name);
        // Registered before `show`, so that it is already in force whenever the package first
        // draws.
        if (each.error)
            driver.host.log.expectError(each.error);
        // The green rectangle is child 1 of `root`, so a fragment's own nodes start at 2. In the
        // case that takes a child out, the hook is 2 and `taken` 3; removing 3 during the hook's
        // preDraw shifts the blue rectangle from 4 to 3 under the running draw. Its `out` flag
        // lets a step put `taken` back only after a draw has removed it.
        const auto package = show({{"photo.png", photo},
                                   {"main.lua", fmt::format(R"(
            object, rectangle, image, gl = require 'object', require 'rectangle', require 'image', require 'gl'
            text, scene = require 'text', require 'scene'
            return {{new = function()
                local root = object.new('hooks')
                root:add(rectangle.new(480, 854, '#00ff00'))
                {}
                return root
            end}}
        )",
                                                            each.build)}});
        ASSERT_TRUE(package);
        const auto [whole, leftOut] = driver.framesWithoutAndWithShortcuts();
        // An exact comparison with no tolerance; frames of different length fail as well.
        EXPECT_TRUE(std::ranges::equal(whole.bytes(), leftOut.bytes()));
        look(each.name);
        // Empties the root so that the next case doesn't start with this package's nodes beneath
        // it.
        driver.root().detachChildren();
    }
}

} // namespace
} // namespace vosa::script
