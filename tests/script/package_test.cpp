/*
 * Drives packages whose Lua source sits in the test itself: a test hands `show` or `run` file
 * names with their contents, and the `main.lua` among them returns a table whose `new` makes the
 * root node. The test then moves the app on with frames, taps and passed time. What came of it is
 * read back from pixels and from the log, where the scripts' `print` lines land with tabs between
 * their values, so many checks look for a printed line.
 */
#include "script/script_test.h"

namespace vosa::script {
namespace {

TEST_F(ScriptTest, APackageBuildsItsTreeFromItsArchiveAndTweensIt) {
    // The picture is 40 wide and lies about the centre, so it reaches 20 to either side: the
    // centre reads red at first, while at 30 the blue rectangle behind it shows.
    const std::string red = test::pngOf(test::plainPicture({40, 40}, kRed));
    const auto package = show({{"logo.png", red}, {"main.lua", R"(
        local object = require 'object'
        local rectangle = require 'rectangle'
        local image = require 'image'
        local animator2 = require 'animator2'
        return {new = function()
            local root = object.new('package')
            root:add(rectangle.new(screenWidth, screenHeight, '#0000ff'))
            local logo = root:add(image.new('logo.png'))
            logo.glow = 0
            root.logo = logo
            logo.anim:animate(logo.position, {x = 100, time = 500, ease = animator2.inOutQuad})
            logo.anim:animate(logo, {glow = 10, time = 500, onComplete = function() print('glowing', logo.glow, nil) end})
            print(screenWidth, math.type(screenWidth), zipfile ~= nil)
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains("480\tinteger\ttrue"));
    EXPECT_THAT(pixel(), isColor(kRed));
    EXPECT_THAT(pixel({30, 0}), isColor({0, 0, 255}));
    // 600 ms outlast both tweens of 500 ms, so the logo has reached x = 100 and uncovered the
    // centre. `glow` is a field that the script itself added, and it ends on exactly 10.
    driver.pass(600ms);
    EXPECT_THAT(pixel({100, 0}), isColor(kRed));
    EXPECT_THAT(pixel(), isColor({0, 0, 255}));
    EXPECT_TRUE(driver.host.log.contains("glowing\t10\tnil"));
    // The script saw its `zipfile` while it ran, yet no archive may stay in the scope once its
    // code has returned.
    EXPECT_FALSE(scene::AssetScope::zipfile());
    look();
}

TEST_F(ScriptTest, ANodeTakesTheScriptsCallbacksAndKeepsItsFields) {
    // The script drops its variable `button` and collects garbage inside the callback, so `clicks`
    // and `click` must last with the node and not with the script's reference to it.
    const auto package = show({{"main.lua", R"(
        local focusable = require 'focusable'
        local rectangle = require 'rectangle'
        return {new = function()
            local root = (require 'object').new()
            local button = root:add(focusable.new('button', 100, 100))
            local face = button:add(rectangle.new(100, 100, '#000000'))
            button.clicks = 0
            function button:click(x, y)
                collectgarbage()
                self.clicks = self.clicks + 1
                face.color = '#ff0000'
                print('click', x, y, self.clicks, self.identifier == 'button', self.click ~= nil)
            end
            button = nil
            return root
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_THAT(pixel(), isColor({0, 0, 0}));
    // The callback gets the position relative to the button's centre, so this tap prints 10 and 5
    // and the next one 0 and 0. The count goes from 1 to 2 because the field outlives the call.
    driver.tap(kCentre + Point{10, 5});
    driver.tap(kCentre);
    EXPECT_THAT(pixel(), isColor(kRed));
    EXPECT_TRUE(driver.host.log.contains("click\t10\t5\t1\ttrue\ttrue"));
    EXPECT_TRUE(driver.host.log.contains("click\t0\t0\t2\ttrue\ttrue"));
}

TEST_F(ScriptTest, AnErrorInACallbackIsLoggedAndTheFrameGoesOn) {
    const auto package = show({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new()
            function node:step() error('stumbled') end
            return node
        end}
    )"}});
    driver.host.log.expectError("stumbled");
    driver.frame();
    driver.frame();
    EXPECT_GE(driver.host.log.count("main.lua:4: stumbled"), 2);
}

TEST_F(ScriptTest, ATweenFailsWithTheAnimatorsOwnTexts) {
    // `failure` returns the message that pcall caught, so each refusal is printed and the chunk
    // goes on to the next. The last settings are accepted, and the animator writes its defaults
    // into the script's own table: `start` becomes 0 and `ease` becomes linear.
    const auto package = show({{"main.lua", R"(
        local node = (require 'object').new()
        local function failure(target, settings)
            local ok, message = pcall(node.anim.animate, node.anim, target, settings)
            return message
        end
        print(failure(nil, {time = 1}))
        print(failure(node, {x = 1}))
        print(failure(node, {missing = 1, time = 1}))
        print(failure(node.position, {x = 1, time = 1, ease = print}))
        local settings = {time = 1, alpha = 0}
        node.anim:animate(node, settings)
        print(settings.start, settings.ease == (require 'animator2').linear)
        return {new = function() return node end}
    )"}});
    for (const char* line : {"Cannot animate nil target", "Animation configuration must specify 'time'",
                             "Animated property (missing) cannot be initially nil",
                             "'ease' must be one of the easing functions", "0\ttrue"})
        EXPECT_TRUE(driver.host.log.contains(line)) << line;
}

// Every node has the field that a timer tweens; a table without it cannot have one. A tween of no field at all is no
// timer: it keeps the frames coming until it ends.
TEST_F(ScriptTest, ATimerNeedsItsFieldAndAsksForNoFrames) {
    const auto package = show({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new()
            print(select(2, pcall(node.anim.animate, node.anim, {}, {timervalue = 1, time = 1})))
            print(select(2, pcall(node.anim.animate, node.anim, node.position, {timervalue = 1, time = 1})))
            print('timervalue', node.timervalue)
            node.anim:animate(node, {timervalue = 1, alpha = 0.5, time = 5000})
            node.anim:animate(node, {timervalue = 1, time = 5000, onComplete = function()
                print('timer fired', node.timervalue, node.alpha)
                node.anim:animate(node, {time = 5000, onComplete = function() print('waited') end})
            end})
            return node
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_EQ(driver.host.log.count("Animated property (timervalue) cannot be initially nil"), 2);
    EXPECT_TRUE(driver.host.log.contains("timervalue\t0"));
    // Both timers still have their 5000 ms to go when this returns. If a timer asked for frames,
    // settling would run until it fired, and the next check would fail.
    driver.settle();
    EXPECT_FALSE(driver.host.log.contains("timer fired"));
    driver.pass(5s);
    driver.frame();
    EXPECT_TRUE(driver.host.log.contains("timer fired\t1\t0.5"));
    driver.frame();
    // The tween without a field does ask for frames, so settling now lasts until it ends and
    // 'waited' is printed.
    driver.settle();
    EXPECT_TRUE(driver.host.log.contains("waited"));
}

// Nodes and the script's functions hold each other; closing the state ends that.
TEST_F(ScriptTest, DroppingAPackageFreesNodesThatItsCallbacksHold) {
    auto package = show({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new('held')
            node.me = node
            function node:step() self.seen = node end
            node.anim:animate(node, {alpha = 0, time = 100000})
            return node
        end}
    )"}});
    // A weak pointer, so that the test itself does not keep the node alive. Its own field, its
    // callback and a tween that is still running all lead to it.
    std::weak_ptr<scene::Node> node = package->node();
    driver.frame();
    // The package that `run` gives is a temporary that ends with this statement; only its node is
    // kept.
    auto outlived = (*run({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new('outlives')
            function node:step() print('stepped') end
            return node
        end}
    )"}}))->node();
    package.reset();
    driver.frame();
    EXPECT_TRUE(node.expired());
    EXPECT_FALSE(driver.find("held"));

    // Its state is closed, so its callback does nothing.
    outlived->step(16);
    EXPECT_FALSE(driver.host.log.contains("stepped"));
}

} // namespace
} // namespace vosa::script
