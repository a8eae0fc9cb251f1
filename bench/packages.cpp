/*
 * Measures what Lua code costs inside the app's package runtime, by the processor time of the
 * calling thread. A package takes the same path in both benchmarks: its module text is zipped in
 * memory, run by the runtime, and its node added to the driver's root, where a frame steps it.
 * runChunks compares each chunk with the same code in a bare Lua state, while runSteps times many
 * frames of one package with 2000 children.
 */
#include "bench/packages.h"

#include "data/files/zip.h"
#include "script/runtime.h"
#include "support/driver.h"
#include "support/sample_files.h"

#include <lua.hpp>

#include <algorithm>
#include <ctime>

namespace vosa::bench {
namespace {

// The app thread's own processor time, which is what a package's budget reads.
double threadMilliseconds() {
    timespec now{};
    // This clock stands still while the thread sleeps or waits, and leaves out the work of other
    // threads. 2 s and 500,000,000 ns give 2500.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The code is used in two places, as a whole chunk in a bare state and inside a function's body in
// a package, so it must be valid Lua in both.
struct Chunk {
    const char* name;
    const char* code;
};

// Each takes some tens of milliseconds, and needs nothing but the language.
constexpr Chunk kChunks[] = {
    {"plain loop", "local n = 0 for i = 1, 2e7 do n = n + i end"},
    {"Lua calls", "local function f(x) return x + 1 end local n = 0 for i = 1, 5e6 do n = f(n) end"},
    {"a class without a base",
     "local C = {} C.__index = C function C.get(self) return self.v end local o = setmetatable({v = 1}, C) "
     "local n = 0 for i = 1, 5e6 do n = n + o:get() end"},
    {"a class with a base",
     "local B = {} B.__index = B function B.get(self) return self.v end local C = setmetatable({}, B) C.__index = C "
     "local o = setmetatable({v = 1}, C) local n = 0 for i = 1, 5e6 do n = n + o:get() end"},
    {"a method three classes up",
     "local A = {} A.__index = A function A.get(self) return self.v end local B = setmetatable({}, A) B.__index = B "
     "local C = setmetatable({}, B) C.__index = C local D = setmetatable({}, C) D.__index = D "
     "local o = setmetatable({v = 1}, D) local n = 0 for i = 1, 5e6 do n = n + o:get() end"},
    {"allocation", "local t for i = 1, 2e6 do t = {i, i + 1, x = i} end"},
    {"table.insert/remove",
     "local t = {} for i = 1, 2e6 do table.insert(t, i) end for i = 1, 2e6 do table.remove(t) end"},
    {"pcall", "local function f(x) return x end for i = 1, 3e6 do pcall(f, i) end"},
    {"string matching",
     "local s = ('key=value; '):rep(50) local n = 0 for i = 1, 2e3 do for k, v in s:gmatch('(%w+)=(%w+)') do "
     "n = n + #k end end"},
};

double inBareState(const Chunk& chunk) {
    // A new state for each run, so that no garbage or globals are carried from one round to the
    // next. It is opened before the clock is read and closed after, so neither counts.
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    const double start = threadMilliseconds();
    if (luaL_dostring(state, chunk.code) != LUA_OK)
        throw std::runtime_error(fmt::format("{}: {}", chunk.name, lua_tostring(state, -1)));
    const double spent = threadMilliseconds() - start;
    lua_close(state);
    return spent;
}

// The chunk runs in the first step of the package's node, so that neither opening the state nor compiling counts.
double inPackage(test::Driver& driver, script::Runtime& runtime, const Chunk& chunk) {
    // The step clears itself before the chunk's code, so that later frames do not run the chunk
    // again. The doubled braces come out of the formatting as single ones, and the lone pair takes
    // the code.
    const std::string module = fmt::format(R"(
        return {{new = function()
            local node = (require 'object').new()
            function node:step() node.step = nil {} end
            return node
        end}}
    )",
                                           chunk.code);
    const auto archive = data::Zip::fromBytes(test::archiveOf({{"main.lua", module}})).value();
    auto running = runtime.run({"bench.zip:main.lua", module, archive});
    if (!running)
        throw std::runtime_error(fmt::format("{}: {}", chunk.name, running.error()));
    driver.root().add((*running)->node());
    // The node is already in the scene, so the next frame runs the chunk. The reading spans that
    // whole frame, not the chunk alone.
    const double start = threadMilliseconds();
    driver.frame();
    const double spent = threadMilliseconds() - start;
    (*running)->node()->removeSelf();
    // One more frame after the removal, outside the timed part, before the next round adds its own
    // package.
    driver.frame();
    return spent;
}

// Takes a copy, so the caller's list keeps its order. The list must not be empty; of an even
// number of values it gives the upper middle one, 3 for 1, 2, 3 and 4.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

int runChunks(int rounds) {
    test::Driver driver;
    script::Runtime runtime;
    // A chunk's whole run is one call, so the frame's budget must not end it; and some chunks build lists far larger
    // than a package may hold, such as the 2 million numbers of `table.insert`. The limits are checked all the same.
    runtime.limits.time = std::chrono::seconds(60);
    runtime.limits.heap = std::size_t{64} << 20;
    for (const Chunk& chunk : kChunks) {
        std::vector<double> ratios;
        std::vector<double> packaged;
        std::vector<double> bare;
        // The two runs of a round follow each other directly, so a slow spell of the machine tends
        // to touch both sides of a ratio. The median of these ratios can differ from the ratio of
        // the medians: 10, 20, 30 bare and 20, 30, 90 packaged have medians 20 and 30, but the
        // ratios 2, 1.5 and 3 have the median 2.
        for (int round = 0; round < rounds; ++round) {
            bare.push_back(inBareState(chunk));
            packaged.push_back(inPackage(driver, runtime, chunk));
            ratios.push_back(packaged.back() / bare.back());
        }
        fmt::print("chunk {}: median of {} rounds, {:.1f} ms in a package, {:.1f} ms in a bare state, {:.2f} times\n",
                   chunk.name, rounds, median(packaged), median(bare), median(ratios));
    }
    return EXIT_SUCCESS;
}

int runSteps(int frames) {
    test::Driver driver;
    // As the builds that the steps are compared with drew.
    driver.finishesDrawing = false;
    script::Runtime runtime;
    // Each child gets a step function of its own, so the runtime has 2000 of them to call in a
    // frame. This text is not formatted, so its braces are single.
    const std::string module = R"(
        return {new = function()
            local node = (require 'object').new('steps')
            for i = 1, 2000 do
                local child = (require 'object').new()
                function child:step() end
                node:add(child)
            end
            return node
        end}
    )";
    const auto archive = data::Zip::fromBytes(test::archiveOf({{"main.lua", module}})).value();
    auto running = runtime.run({"bench.zip:main.lua", module, archive});
    if (!running)
        throw std::runtime_error(running.error());
    driver.root().add((*running)->node());
    // These frames are not timed, so the first steps of the new nodes stay out of the figures.
    for (int frame = 0; frame < 30; ++frame)
        driver.frame();
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        // Each frame is timed by itself, so that a few slow ones do not shift the median as they
        // would an average.
        const double start = threadMilliseconds();
        driver.frame();
        times.push_back(threadMilliseconds() - start);
    }
    fmt::print(
        "2000 nodes with an empty step: {} frames, median {:.3f} ms of the app thread's processor time a frame\n",
        frames, median(times));
    return EXIT_SUCCESS;
}

} // namespace vosa::bench
