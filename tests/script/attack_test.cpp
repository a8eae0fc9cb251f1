#include "base/checked_build.h"
#include "base/rates.h"
#include "content/packages/zip_object.h"
#include "desktop/platform.h"
#include "desktop/video/ffmpeg_video_player.h"
#include "host/filesystem.h"
#include "lua/state.h"
#include "scene/focusable.h"
#include "scene/scene.h"
#include "script/script_test.h"
#include "support/processor_time.h"
#include "support/resident.h"
#include "widgets/containers/lazy_loader.h"

#include <fstream>
#include <sstream>

namespace vosa::script {
namespace {

using test::peakResident;

// A frame's processor time that no row may reach, which the checkers' builds, slower at the app's own code, have more
// of.
constexpr auto kSecond = std::chrono::seconds(1) * kCheckedSlowdown;

// One call that a package makes, which does work in C or C++ by its arguments' sizes, is bounded by the package's
// limits before the work is done: the frame stays within a second of processor time, the process grows no more than
// the package's memory, and the package is stopped with the bound that it met.
TEST_F(ScriptTest, OneCallIsBoundedBeforeItsWorkIsDone) {
    constexpr std::size_t kMemory = 16 << 20;
    constexpr std::int64_t kInstructions = 5'000'000;
    const struct {
        const char* name;
        const char* step;
        const char* error; // what the log says of the stop, or of the refusal
        std::size_t memory = kMemory;
        bool stops = true; // or refuses the call with an error, and the package goes on
    } cases[] = {
        // The pixels of a bitmap are charged before they are made.
        {"new bitmap", "require('bitmap').newWithSize(8000, 8000)", "ran past its"},
        {"created bitmap", "require('sys').createBitmap(4096, 4096)", "ran past its"},
        {"copied bitmap", "require('bitmap').newWithSize(16, 16):copyRegion(0, 0, 4096, 4096)", "ran past its"},
        {"scaled bitmap", "require('bitmap').newWithSize(16, 16):scale(8192, 8192)", "ran past its"},
        // The library's calls that compare or quote texts in C, each by its length.
        {"sorted texts", "local s, t = ('x'):rep(1 << 20), {} for i = 1, 8000 do t[i] = s end table.sort(t)",
         "ran past its"},
        {"sorted zeros", "local s, t = ('\\0'):rep(1 << 16), {} for i = 1, 2000 do t[i] = s end table.sort(t)",
         "ran past its"},
        {"quoted", "local q = ('%q'):format(('\\1'):rep(30 << 20))", "ran past its", 160 << 20},
        // A line whose direction changes at each letter, whose layout grows with the square of its length.
        {"directions", "local f = require('fonts') f.measureText(('a\\u{5D0}'):rep(80000), f.defaultFont(), 4)",
         "ran past its"},
        {"directed label", "(require 'text').new(('a\\u{5D0}'):rep(80000), 4, nil, '#ffffff')", "ran past its"},
        // What the driver's preprocessor makes of a shader's macros, and what it keeps of each program.
        {"macros",
         "local s = '#define A0 x\\n' for i = 1, 24 do s = s .. ('#define A%d A%d A%d\\n'):format(i, i - 1, i - 1) end "
         "require('glib').createProgram(s .. 'void main() { float x = 1.0; A24; gl_Position = vec4(x); }', "
         "'void main() { gl_FragColor = vec4(1.0); }')",
         "a shader whose macros make more than", kMemory, false},
        {"programs",
         "local glib, t = require('glib'), {} for i = 1, 1000 do t[i] = glib.createProgram('void main() { "
         "gl_Position = vec4(0.0); }', 'void main() { gl_FragColor = vec4(1.0); }') end",
         "ran past its 16 MiB of memory"},
        // A plane's vertices, made and copied.
        {"planes", "local t = {} for i = 1, 100 do t[i] = require('plane').new(100, 100, 200, 300) end",
         "ran past its 16 MiB of memory"},
        {"copied planes",
         "local p, t = require('plane').new(100, 100, 200, 300), {} for i = 1, 100 do t[i] = p:copy() end",
         "ran past its 16 MiB of memory"},
        // The passes of an effect, each over its whole target, spent before they are drawn.
        {"blurred", "require('gaussian_blur').new(1024, 1024, true, 0):applyBlur(100)", "ran past its"},
        {"bloomed", "local b = require('bloom').new(1024, 1024) b:applyBloom(b:getTextureId(), 100)", "ran past its"},
        {"smeared", "require('motion_blur').new(1024, 1024, true, 0):applyBlur(10, 10, 100)", "ran past its"},
        // The whole viewport, each time that a blur's result is drawn.
        {"drawn", "local g = require('gaussian_blur').new(64, 64, true, 0) for i = 1, 1000 do g:drawGL() end",
         "ran past its"},
        // A node's name, held to a name's length before it is copied.
        {"named", "s = s or ('x'):rep(64 << 20) require('circle').new(s)", "an identifier may have at most", 160 << 20,
         false},
        // A dialog's new text, laid out as a label's.
        {"new text",
         "require('full_alert').new({fonts = {}}, 'Offline', 'Exit', 'Retry').newText(('a\\u{5D0}'):rep(80000))",
         "ran past its"},
    };
    for (const auto& [name, step, error, memory, stops] : cases) {
        SCOPED_TRACE(name);
        // Few instructions, so that the work that a row may do before its bound is small in any build.
        runtime.limits = {.instructions = kInstructions, .memory = memory};
        const std::string archive = store({{"main.lua", stepping(name, step)}});
        const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
        ASSERT_TRUE(loader->content());
        driver.host.log.expectError(error);
        if (stops)
            driver.host.log.expectError("and was stopped");
        test::resetPeakResident();
        const std::size_t before = peakResident();
        const auto start = test::processorTime();
        driver.frame();
        EXPECT_LT(test::processorTime() - start, kSecond);
        // The checkers' own memory, shadows of what the app holds and what it freed, counts in the resident set.
        if (kCheckedSlowdown == 1) {
            EXPECT_LT(peakResident() - before, memory);
        }
        driver.frame();
        EXPECT_EQ(loader->parent() == nullptr, stops);
        EXPECT_TRUE(driver.host.log.contains(error));
        loader->unload();
        driver.frame();
        driver.host.log.clear();
    }
}

// What a package has the app log is bounded in each frame and in all, whatever logs it: `print`, `print_r`, the errors
// of its callbacks, or the app's lines about what it asked for; and each line is cut to 64 KiB.
TEST_F(ScriptTest, WhatAPackageLogsIsBounded) {
    constexpr std::size_t kLine = 64 << 10;
    const struct {
        const char* name;
        const char* step;
    } cases[] = {
        {"printing", "for i = 1, 100 do print(line) end"},
        {"printing tables", "local t = {} for i = 1, 100 do t[i] = line end print_r(t)"},
        {"failing", "for i = 1, 100 do self:add(failing()) end"},
        {"asking", "for i = 1, 20 do (require 'ziprequire').new(s, s, s) end"},
        {"printing trees", "for i = 1, 20 do self:add((require 'object').new(line)) end self:printObjectTree()"},
        {"completing", "for i = 1, 20 do self.anim:animate(self, {timervalue = 1, time = 1, onComplete = function() "
                       "error(s) end}) end"},
        {"tweening", "for i = 1, 20 do self.anim:animate(raising, {x = 1, time = 1000}) end"},
        {"loading models", "for i = 1, 20 do require('obj_loader').load(s .. i) end"},
    };
    for (const auto& [name, step] : cases) {
        SCOPED_TRACE(name);
        const std::string archive = store({{"main.lua", stepping(name, step, R"(
            local s = ('x'):rep(1 << 20)
            local line = s:sub(1, 64 << 10)
            local raising = setmetatable({}, {__index = function() return 0 end, __newindex = function() error(s) end})
            local function failing()
                local node = (require 'object').new()
                function node:step() error(s) end
                return node
            end
        )")}});
        driver.host.log.allowError("ERROR:");
        const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
        ASSERT_TRUE(loader->content());
        driver.host.log.clear();
        // More frames than the bound in all admits at the bound of each.
        constexpr int kFrames = rates::kMostLoggedInAll / rates::kMostLoggedInFrame + 4;
        for (int frame = 0; frame < kFrames; ++frame)
            driver.frame();
        std::size_t logged = 0;
        for (const std::string& line : driver.host.log.lines()) {
            EXPECT_LE(line.size(), kLine + 64);
            logged += line.size();
        }
        EXPECT_LE(logged, rates::kMostLoggedInAll + 4 * kLine);
        EXPECT_EQ(driver.host.log.count("the rest of the frame's lines are left out"), 1);
        // A package that logs on through every frame meets the bound in all; one that its errors stopped may not.
        EXPECT_EQ(driver.host.log.count("the rest of its lines are left out"), loader->parent() ? 1 : 0);
        loader->unload();
        driver.frame();
    }
}

// A package that spends the frame's budget is stopped, and one that would run after it in the frame waits for the next
// frame: it is not stopped for what the other spent, and no error is logged for it.
TEST_F(ScriptTest, APackageThatRunsAfterTheBudgetIsSpentWaitsForTheNextFrame) {
    runtime.limits.time = std::chrono::milliseconds(200);
    const auto spinning = driver.root().add<content::ZipObject>(
        host::documents(store({{"main.lua", stepping("spinning", "while true do end")}})));
    const auto waiting = driver.root().add<content::ZipObject>(
        host::documents(store({{"main.lua", stepping("waiting", "print('stepped')")}})));
    ASSERT_TRUE(spinning->content() && waiting->content());
    driver.host.log.expectError("ran past its 200 ms of processor time");
    driver.host.log.expectError(spinning->identifier + ":main.lua ran on for too long and was stopped");
    for (int frame = 0; frame < 3; ++frame)
        driver.frame();
    EXPECT_FALSE(spinning->parent());
    EXPECT_TRUE(waiting->parent());
    EXPECT_GE(driver.host.log.count("stepped"), 2);
}

// Only the time inside packages' calls counts against the frame's budget: the app's own work between two of them in
// one frame, longer than the budget, does not.
TEST_F(ScriptTest, TheAppsOwnWorkBetweenTwoCallsOfAPackageDoesNotCount) {
    runtime.limits.time = std::chrono::milliseconds(100);
    const auto before = show({{"main.lua", stepping("before", "")}});
    const auto app = driver.root().add<scene::Node>("app");
    app->step = [](double) {
        const auto start = test::processorTime();
        while (test::processorTime() - start < std::chrono::milliseconds(110)) {
        }
    };
    const auto after = show({{"main.lua", stepping("after", "for i = 1, 2e5 do end print('stepped')")}});
    ASSERT_TRUE(before && after);
    driver.frame();
    EXPECT_EQ(driver.host.log.count("stepped"), 1);
}

// A placeholder of an archive's module that the app loads after another package was stopped for the frame's budget
// waits for the next frame: none of its work runs, and it logs nothing of what it could not do.
TEST_F(ScriptTest, AnArchiveModuleLoadedAfterAStopWaitsForTheNextFrame) {
    runtime.limits.time = std::chrono::milliseconds(200);
    const std::string inner = store({{"inner.lua", stepping("inner", "")}});
    const auto spinning = driver.root().add<content::ZipObject>(
        host::documents(store({{"main.lua", stepping("spinning", "while true do end")}})));
    const auto lazy = show({{"main.lua", fmt::format(R"(
        return {{new = function()
            local node = (require 'lazyziprequire2').new('{}', 'inner', 1, 2)
            function node:loadlistener() print('loaded', #self.content.parameters) end
            return node
        end}}
    )",
                                                     inner)}});
    ASSERT_TRUE(spinning->content() && lazy);
    driver.host.log.expectError("ran past its 200 ms of processor time");
    driver.host.log.expectError("ran on for too long and was stopped");
    driver.frame();
    auto& placeholder = dynamic_cast<widgets::LazyLoader&>(*lazy->node());
    placeholder.load_content();
    EXPECT_FALSE(placeholder.content);
    EXPECT_FALSE(driver.host.log.contains("ziprequire"));
    driver.frame();
    placeholder.load_content();
    ASSERT_TRUE(placeholder.content);
    EXPECT_EQ(placeholder.content->identifier, "inner");
    EXPECT_TRUE(driver.host.log.contains("loaded\t2"));
}

// A package stopped while an archive's module that it asked for runs is stopped there: the loader logs no failure of
// the module's besides the stop.
TEST_F(ScriptTest, APackageStoppedInsideAnArchivesModuleLogsTheStopAlone) {
    runtime.limits.time = std::chrono::milliseconds(200);
    const std::string inner = store({{"inner.lua", "while true do end"}});
    const auto asking = driver.root().add<content::ZipObject>(host::documents(store(
        {{"main.lua",
          stepping("asking", fmt::format("self:add((require 'ziprequire').new('{}', 'inner', 1, 2))", inner))}})));
    ASSERT_TRUE(asking->content());
    driver.host.log.clear();
    driver.host.log.expectError("ran past its 200 ms of processor time");
    driver.host.log.expectError("ran on for too long and was stopped");
    driver.frame();
    driver.frame();
    EXPECT_FALSE(asking->parent());
    // The step's error and the loader's line, as for any stop in a step.
    EXPECT_EQ(driver.host.log.count("ERROR"), 2) << fmt::format("{}", fmt::join(driver.host.log.lines(), "\n"));
}

// Where a call is refused by the size of what it would make, the log says so in one line, and the package gets nil
// and a message: a picture by its header, and a video once the archive has made as many copies as it may.
TEST_F(ScriptTest, ARefusalBySizeSaysSoInOneLine) {
    driver.host.handOver.newVideoPlayer = [this] {
        return std::make_unique<desktop::FfmpegVideoPlayer>(driver.host.platform().assets, driver.host.sys,
                                                            driver.host.events);
    };
    driver.restart();
    const std::string large = test::pngOf(test::plainPicture({4096, 4096}, {0, 0, 255}));
    const std::string clip = test::videoClip();
    driver.host.log.expectError("image bitmap larger than allowed: 4096x4096");
    const auto package = show({{"large.png", large},
                               {"a.mov", clip},
                               {"b.mov", clip},
                               {"c.mov", clip},
                               {"d.mov", clip},
                               {"e.mov", clip},
                               {"f.mov", clip},
                               {"g.mov", clip},
                               {"h.mov", clip},
                               {"i.mov", clip},
                               {"main.lua", R"(
        return {new = function()
            print('bitmap', require('bitmap').newFromData(zipfile:readAll('large.png')))
            local videos = {}
            for name in ('abcdefghi'):gmatch('.') do videos[#videos + 1] = tostring((require 'video').new(name .. '.mov')) end
            print('videos', #videos, videos[9])
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    const auto& log = driver.host.log;
    EXPECT_EQ(log.count("image bitmap larger than allowed: 4096x4096"), 1);
    EXPECT_TRUE(log.contains("bitmap\tnil\tFailed to load bitmap"));
    EXPECT_EQ(log.count("Could not open file: The archive has made 8 copies, as many as it may"), 1);
    EXPECT_TRUE(log.contains("videos\t9\tnil"));
}

// A package gives the user's next gesture only to a node of its own: the app's node takes the tap after the package
// has asked for it for the app's root.
TEST_F(ScriptTest, AGestureGoesOnlyToANodeOfThePackages) {
    const auto app = driver.root().add<scene::Focusable>("app", Size{480, 854});
    int taps = 0;
    app->click = [&](Point) { ++taps; };
    const auto package = show({{"main.lua", R"(
        return {new = function()
            local scene = (require 'scene').instance()
            local root = scene.scenestack[#scene.scenestack]
            print('other', pcall(scene.stealPointers, scene, root))
            return (require 'object').new()
        end}
    )"}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains("other\tfalse"));
    driver.tap(*app);
    EXPECT_EQ(taps, 1);
}

// A video's source of a name longer than any file's goes on cut, so that opening it copies little of it.
TEST_F(ScriptTest, AVideoOfALongNameCopiesLittleOfIt) {
    driver.host.handOver.newVideoPlayer = [this] {
        return std::make_unique<desktop::FfmpegVideoPlayer>(driver.host.platform().assets, driver.host.sys,
                                                            driver.host.events);
    };
    driver.restart();
    driver.host.log.allowError("video");
    runtime.limits.memory = 160 << 20;
    const auto package = show(
        {{"main.lua", stepping("named", "if s then (require 'video').new(s) s = nil end", "s = ('x'):rep(64 << 20)")}});
    ASSERT_TRUE(package);
    test::resetPeakResident();
    const std::size_t before = peakResident();
    driver.frame();
    if (kCheckedSlowdown == 1) {
        EXPECT_LT(peakResident() - before, std::size_t{16} << 20);
    }
}

// A long string literal is read as characters, which the heap's limit leaves out, in a module and through `load`.
TEST_F(ScriptTest, ALongLiteralIsReadAsCharacters) {
    const std::string literal(4 << 20, 'x');
    const auto package = show({{"main.lua", fmt::format(R"(
        local s = "{}"
        return {{new = function()
            local loaded = load('return "' .. s .. '"')()
            print('read', #s, #loaded)
            return (require 'object').new()
        end}}
    )",
                                                        literal)}});
    ASSERT_TRUE(package);
    EXPECT_TRUE(driver.host.log.contains(fmt::format("read\t{0}\t{0}", literal.size())));
}

// A package that keeps its own loader, gives the app's nodes input, or makes nodes that hold each other beside their
// children, leaves nothing behind when the scene ends.
TEST_F(ScriptTest, APackageThatKeepsItsLoaderLetsItGoAtTheEnd) {
    driver.root().add<scene::Focusable>("focusable", Size{480, 854});
    for (const char* step : {"kept = self.parent", "local loader = self.parent loader:unload()",
                             "local loader = self.parent loader:removeSelf()",
                             "for _, child in ipairs((require 'scene').instance().scenestack[1].children) do "
                             "child:press(240, 427) end",
                             "for _, child in ipairs((require 'scene').instance().scenestack[1].children) do "
                             "child:press(240, 427) child:release(240, 427) end",
                             // A carousel without its children still holds its items: each holds the other.
                             "local c, v = (require 'carousel').new(), (require 'carousel_vertical').new() "
                             "c.children = {} c:add(v) v:add(c)"}) {
        SCOPED_TRACE(step);
        driver.host.log.allowError("a package may unload only the nodes that it made");
        driver.host.log.allowError("a package may remove only the nodes that it made");
        const auto loader =
            driver.root().add<content::ZipObject>(host::documents(store({{"main.lua", stepping("keeping", step)}})));
        ASSERT_TRUE(loader->content());
        driver.frame();
        driver.frame();
    }
    scene::Scene::instance().shutDown();
    EXPECT_EQ(scene::Scene::instance().nodeCount(), 0U);
}

// A node of a package's that took the user's gestures takes none once it has left the screen with its package: the
// app's node takes the next tap.
TEST_F(ScriptTest, APackagesNodeThatTookThePointersLetsThemGoWithThePackage) {
    const auto app = driver.root().add<scene::Focusable>("app", Size{480, 854});
    int taps = 0;
    app->click = [&](Point) { ++taps; };
    const auto loader = driver.root().add<content::ZipObject>(host::documents(store({{"main.lua", R"(
        return {new = function()
            local node = (require 'object').new('stealing')
            local taking = node:add((require 'focusable').new('taking', 480, 854))
            require('scene').instance():stealPointers(taking)
            return node
        end}
    )"}})));
    ASSERT_TRUE(loader->content());
    driver.frame();
    loader->unload();
    driver.frame();
    driver.tap(*app);
    EXPECT_EQ(taps, 1);
}

// A model that names itself as its library in each of its statements is handed over as often, and the parse ends as
// soon as the package's budget is spent.
TEST_F(ScriptTest, AModelThatNamesItselfAsItsLibraryIsStopped) {
    runtime.limits.instructions = 5'000'000;
    std::string naming;
    for (int i = 0; i < 200'000; ++i)
        naming += "mtllib self.obj\n";
    const auto loader = driver.root().add<content::ZipObject>(host::documents(
        store({{"main.lua", stepping("naming", "require('obj_loader').load('self.obj')")}, {"self.obj", naming}})));
    ASSERT_TRUE(loader->content());
    driver.host.log.expectError("ran past its");
    driver.host.log.expectError("and was stopped");
    driver.host.log.allowError("the parse was stopped");
    const auto start = test::processorTime();
    driver.frame();
    EXPECT_LT(test::processorTime() - start, kSecond);
    driver.frame();
    EXPECT_FALSE(loader->parent());
}

// A draw through a package's own program is charged by the work of its shaders over the pixels that it may cover,
// before the driver does it: a fragment's loop, which the driver runs at the frame's end where nothing can stop it,
// counts as many times as it goes round. A program whose loops have no constant bound is refused as it is linked, and
// clearing a framebuffer is spent by its pixels.
TEST_F(ScriptTest, ADrawThroughAPackagesProgramIsChargedByItsShadersWork) {
    // Drawn over the screen, this many rounds of `sin` for each pixel take the renderer in software some 10 s.
    constexpr int kLoop = 2000;
    const struct {
        const char* name;
        const char* fragment; // the body of its `main`, after `float c`, a different number at each pixel
        const char* error;    // what the log says, or nothing where it draws
        bool stops = true;
    } cases[] = {
        {"long loop", "for (int i = 0; i < LOOP; i++) { c += sin(c * float(i)); }", "ran past its"},
        {"nested loops",
         "for (int i = 0; i < 20; i++) { for (int j = 0; j < LOOP / 20; j++) { c += sin(c * float(j)); } }",
         "ran past its"},
        {"loop in a function", "c = spin(c);", "ran past its"},
        // The driver takes the branch of GL ES, whose bound the other branch defines again: which one holds cannot be
        // read from the source alone.
        {"bound in a branch",
         "\n#ifdef GL_ES\n#define BRANCHED LOOP\n#else\n#define BRANCHED 1\n#endif\n"
         "for (int i = 0; i < BRANCHED; i++) { c += sin(c * float(i)); }",
         "a loop whose bound may stand on a macro that it defines twice", false},
        {"unbounded loop", "int i = 0; while (i < 100000) { c += sin(c); i++; }", "has a loop with no constant bound",
         false},
        {"blur", "for (int i = -4; i <= 4; i++) { c += texture2D(u, vec2(float(i) / 64.0, 0.5)).r / 9.0; }", nullptr,
         false},
        {"cleared", "", "ran past its"},
    };
    for (const auto& [name, fragment, error, stops] : cases) {
        SCOPED_TRACE(name);
        const bool clears = std::string_view(name) == "cleared";
        if (error)
            driver.host.log.expectError(error);
        if (stops)
            driver.host.log.expectError("and was stopped");
        const auto package = show({{"main.lua", fmt::format(R"(
            local gl, helper = require 'gl', require 'effect_helper'
            local vertex = 'attribute vec2 a_position; void main() {{ gl_Position = vec4(a_position, 0.0, 1.0); }}'
            local fragment = [[#define LOOP {}
                precision mediump float; uniform sampler2D u;
                float spin(float c) {{ for (int i = 0; i < LOOP; i++) {{ c += sin(c * float(i)); }} return c; }}
                void main() {{ float c = gl_FragCoord.x / 480.0; {} gl_FragColor = vec4(c); }}]]
            local program, target
            return {{new = function()
                local node = (require 'object').new()
                program = helper.loadProgram(vertex, fragment, {{'a_position'}}, {{}})
                function node:preDraw()
                    if {} then
                        target = target or helper.createFramebufferAndTexture(2048, 2048, true)
                        gl.glBindFramebuffer(gl.GL_FRAMEBUFFER, target)
                        for i = 1, 1000 do gl.glClear(gl.GL_COLOR_BUFFER_BIT) end
                        gl.glBindFramebuffer(gl.GL_FRAMEBUFFER, 0)
                        return
                    end
                    if program then
                        gl.glUseProgram(program.program)
                        gl.glDisable(gl.GL_CULL_FACE) gl.glDisable(gl.GL_DEPTH_TEST)
                        helper.drawQuad(program)
                        gl.glUseProgram(0)
                    end
                end
                return node
            end}}
        )",
                                                            kLoop, fragment, clears)}});
        ASSERT_TRUE(package);
        // The frames that draw it, each within the bound.
        for (int frame = 0; frame < 3; ++frame) {
            const auto start = test::processorTime();
            driver.frame();
            const auto spent = test::processorTime() - start;
            EXPECT_LT(spent, kSecond);
        }
        if (error) {
            EXPECT_EQ(driver.host.log.count(error), 1);
        }
        package->node()->removeSelf();
        driver.frame();
        driver.host.log.clear();
    }
}

// A package may move its carousels and scrollers to any position, or to one that is no number: the slot that each
// reads, and the one that a carousel snaps to as the finger lets go, are whole numbers still, the ints' nearest end,
// where the conversion past them had no defined result.
TEST_F(ScriptTest, APositionPastTheWholeNumbersGivesTheNearestSlot) {
    const auto package = show({{"main.lua", R"(
local slots = {}
for _, position in ipairs({0/0, 2^53, -2^53}) do
    for _, module in ipairs({'carousel_vertical', 'scrollable'}) do
        local node = require(module).new(module, 100, 100)
        node.instance.targetposition.x, node.instance.targetposition.y = position, position
        slots[#slots + 1] = math.type(node:selected())
    end
    local carousel = require('carousel').new('carousel', 100, 100)
    carousel:add((require 'object').new('item'))
    carousel.instance.targetposition.x = position
    carousel:press(50, 50)
    carousel:release(50, 50)
    slots[#slots + 1] = math.type(carousel.selecteditem)
end
print('slots', table.concat(slots, ' '))
return {new = function() return (require 'object').new('done') end}
)"}});
    ASSERT_TRUE(package);
    driver.frame();
    EXPECT_TRUE(
        driver.host.log.contains("slots\tinteger integer integer integer integer integer integer integer integer"))
        << fmt::format("{}", fmt::join(driver.host.log.lines(), "\n"));
}

// A refusal of memory raises in the call that asked for it, with the error of the stop, whichever part of the app
// refused it: the call gives back no object, where it once gave an empty texture or a node that held nothing and the
// state stopped only at its next instruction. Each call is made from C++, so that no instruction runs after it.
TEST_F(ScriptTest, ARefusalOfMemoryRaisesInTheCallThatAskedForIt) {
    struct Case {
        const char* what;
        const char* made; // before the limit is set
        const char* call; // a function that is called once it is
        std::size_t room; // above what the state holds then
    };
    constexpr Case kCases[] = {
        {"a bitmap", "", "return require('bitmap').newWithSize(256, 256)", 64 << 10},
        {"a texture", "bitmap = require('bitmap').newWithSize(256, 256)",
         "return require('glib').createTexture(bitmap)", 64 << 10},
        {"a node", "", "return require('object').new('refused')", 512},
        {"a node's identifier", "node, long = require('object').new('short'), ('x'):rep(4096)",
         "node.identifier = long", 512},
    };
    for (const auto& [what, made, call, room] : kCases) {
        SCOPED_TRACE(what);
        const auto state = runtime.openState();
        lua_State* raw = state->get();
        int status = LUA_OK;
        std::string error;
        int results = 0;
        const auto ran = lua::protect(raw, [&](lua_State* inner) {
            ASSERT_EQ(luaL_dostring(inner, made), LUA_OK) << lua_tostring(inner, -1);
            ASSERT_EQ(luaL_loadstring(inner, call), LUA_OK);
            lua_gc(inner, LUA_GCCOLLECT);
            state->limitMemory(state->memoryInUse() + room);
            const int top = lua_gettop(inner);
            status = lua_pcall(inner, 0, LUA_MULTRET, 0);
            error = status == LUA_OK ? "" : lua_tostring(inner, -1);
            results = lua_gettop(inner) - top + 1;
        });
        EXPECT_FALSE(ran);
        EXPECT_NE(status, LUA_OK) << "the call went on and gave " << results << " values";
        EXPECT_THAT(error, testing::HasSubstr("MiB of memory and was stopped"));
        EXPECT_EQ(results, 1); // the error alone
    }
}

// What a package set on the app's nodes is theirs again once it goes, also where a refusal of memory stopped it in the
// setting, after the node had taken the package's function: the root's `press`, which would take every press from the
// app, and a button's own `relativePress`, without which the button takes no tap.
TEST_F(ScriptTest, WhatAPackageSetsOnTheAppsNodesComesBackThoughItIsStoppedInTheSetting) {
    const auto button = driver.root().add<scene::Focusable>("button", Size{480, 854});
    int taps = 0;
    button->click = [&](Point) { ++taps; };
    for (const char* error : {"ran past its", "ran out of memory and was stopped", "Could not build"})
        driver.host.log.allowError(error);
    for (const char* setting : {"root.press = function() end", "root.children[1].relativePress = function() end"}) {
        SCOPED_TRACE(setting);
        // Lua's own values of the step, more than the package's making needs, and then the setting.
        const std::string archive =
            store({{"main.lua", stepping("setting",
                                         fmt::format("self.step = nil local keep = {{}} "
                                                     "for i = 1, 5000 do keep[i] = {{}} end {} "
                                                     "print('went through')",
                                                     setting),
                                         "local root = (require 'scene').instance().scenestack[1]")}});
        // Whether the package was made, and whether its step went through. The package is gone after it.
        const auto runStep = [&](std::size_t heap) {
            runtime.limits.heap = heap;
            driver.host.log.clear();
            const auto loader = driver.root().add<content::ZipObject>(host::documents(archive));
            const bool made = loader->content() != nullptr;
            driver.frame();
            const bool wentThrough = driver.host.log.contains("went through");
            loader->unload();
            driver.frame();
            return std::pair{made, wentThrough};
        };
        // The least room for Lua's own values in which the step goes through, found by halves: with a little less, the
        // last of its allocations is refused, which is one of the setting's.
        std::size_t refused = 0;
        std::size_t least = 64 << 20;
        while (least - refused > 1) {
            const std::size_t heap = (refused + least) / 2;
            (runStep(heap).second ? least : refused) = heap;
        }
        EXPECT_EQ(runStep(least - 8), std::pair(true, false));
        driver.tap(*button);
        EXPECT_EQ(std::exchange(taps, 0), 1);
    }
}

// The app's own programs draw a package's particles and pages, over as many pixels as it makes them cover: ten thousand
// particles of the largest point, or a page of many triangles each over the whole screen, took the renderer in
// software 5 s a frame and more. What they cover is spent before they are drawn. A page whose indexes name vertices
// that it does not have, or that has no picture, is drawn without reading past either.
TEST_F(ScriptTest, TheParticlesAndPagesThatAPackageDrawsAreSpentByTheirPixels) {
    const struct {
        const char* name;
        const char* made;  // what `thing` is
        const char* drawn; // how it is drawn in each frame
        bool stops;
    } cases[] = {
        {"large particles",
         "(require 'particles').new({image = 'circle.png', initialParticleCount = 10000, size = 1e6, "
         "lifespan = 3600000, speed = 0})",
         "thing:draw((require 'matrix').identity())", true},
        {"a few particles", "(require 'particles').new({image = 'circle.png', initialParticleCount = 100, size = 16})",
         "thing:draw((require 'matrix').identity())", false},
        {"overlapping page", "(require 'pagecurl').new(2, 2, 120, 120, 10)",
         "local c = thing.plane.coordinates for i = 0, #c - 1 do local v = c[i] "
         "v.x, v.y, v.z = math.random(0, 1) * 2 - 1, math.random(0, 1) * 2 - 1, -i / 20000 end "
         "thing:draw((require 'matrix').identity(), false)",
         true},
        {"page", "(require 'pagecurl').new(1, 1, 8, 8, 0.1)",
         "thing:draw((require 'matrix').identity(), true, {x = 0.5, y = 0.5}, {x = 1, y = 0})", false},
        {"indexes past the page", "(require 'pagecurl').new(1, 1, 4, 4, 0.1)",
         "local ix = thing.plane.indexes for i = 0, #ix - 1 do ix[i] = 65535 - i end "
         "thing:draw((require 'matrix').identity(), false)",
         false},
    };
    for (const auto& [name, made, drawn, stops] : cases) {
        SCOPED_TRACE(name);
        if (stops) {
            driver.host.log.expectError("ran past its");
            driver.host.log.expectError("and was stopped");
        }
        const auto package = show({{"main.lua", fmt::format(R"(
            local thing
            return {{new = function()
                local node = (require 'object').new()
                thing = {}
                if thing.start then thing:start() end
                function node:preDraw() {} end
                return node
            end}}
        )",
                                                            made, drawn)}});
        ASSERT_TRUE(package);
        bool stopped = false;
        package->whenStopped([&stopped] { stopped = true; });
        for (int frame = 0; frame < 3; ++frame) {
            const auto start = test::processorTime();
            driver.frame();
            EXPECT_LT(test::processorTime() - start, kSecond);
        }
        EXPECT_EQ(stopped, stops);
        package->node()->removeSelf();
        driver.frame();
        driver.host.log.clear();
    }
}

} // namespace
} // namespace vosa::script
