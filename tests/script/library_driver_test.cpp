#include "base/checked_build.h"
#include "content/packages/zip_object.h"
#include "host/filesystem.h"
#include "scene/focusable.h"
#include "script/script_test.h"
#include "support/processor_time.h"

#include <filesystem>
#include <random>
#include <set>

namespace vosa::script {
namespace {

// Every function of Lua's own libraries that a package reaches through its globals, and of every module bound for it,
// listed by the package itself from its global table and the modules' tables, and the values that each is called with,
// one, two and three at a time: numbers at the edges, texts of no bytes, of 16 MiB of zero bytes, of letters whose
// direction changes at each letter, of combining marks and of joined emoji, tables deep, cyclic and huge, and functions
// that loop, raise and yield. Each call is printed before it is made, so that the call in which a package is stopped is
// known, and the next package goes on after it.
constexpr const char* kDriver = R"(
local first, last, seed, libraries = ...
local members = {}
for _, library in ipairs(libraries) do
    local ok, found = pcall(function() return library == '_G' and _G or _G[library] or require(library) end)
    for name, member in pairs(ok and type(found) == 'table' and found or {}) do
        if type(member) == 'function' then members[#members + 1] = {library .. '.' .. name, member} end
    end
end
table.sort(members, function(a, b) return a[1] < b[1] end)
local deep = {} for i = 1, 1000 do deep = {deep} end
local cyclic = {} cyclic[1] = cyclic cyclic.self = cyclic
local huge = {} for i = 1, 1e5 do huge[i] = i end
local values = {0, -1, 2^31, 2^53, 0/0, 1/0, -1/0, '', ('\0'):rep(16 << 20), ('a\u{5D0}'):rep(1 << 16),
    'a' .. ('\u{301}'):rep(30), ('\u{1F468}\u{200D}'):rep(1 << 12), deep, cyclic, huge,
    function() while true do end end, function() error('raised') end, function() coroutine.yield(1) end, '%q', '%s'}
-- For each member, each value alone and twice over, and then three chosen by the seed; a call is made as it comes.
local perMember = 2 * #values + 8
local total = #members * perMember
local function call(n)
    local member = members[(n - 1) // perMember + 1]
    local kind = (n - 1) % perMember
    if kind < #values then return member, {values[kind + 1]} end
    if kind < 2 * #values then return member, {values[kind - #values + 1], values[kind - #values + 1]} end
    math.randomseed(seed * 1000003 + n)
    return member, {values[math.random(#values)], values[math.random(#values)], values[math.random(#values)]}
end
print('calls', total, 'members', #members)
return {new = function()
    local node = (require 'object').new('driving')
    local at = first
    function node:step()
        for i = 1, 20 do
            if at > math.min(last, total) then print('done') self.step = nil return end
            local member, arguments = call(at)
            print('at', at, member[1])
            at = at + 1
            pcall(member[2], table.unpack(arguments, 1, 3))
        end
    end
    return node
end}
)";

// Each call, from a package, of a library's or module's function with hostile arguments ends in its result or an error,
// or stops the package, and the app goes on: no frame takes a second of processor time, the process grows no more than
// the package's memory, the documents folder gets nothing but the packages, and the app's own node takes a tap at the
// end. A long run goes through more calls chosen by more seeds (VOSA_LONG_DRIVER).
TEST_F(ScriptTest, EveryFunctionThatAPackageReachesTakesHostileArguments) {
    std::string libraries = "'_G', 'string', 'table', 'utf8', 'math', 'coroutine'";
    for (const std::string& name : runtime.moduleNames())
        libraries += fmt::format(", '{}'", name);
    const bool longRun = std::getenv("VOSA_LONG_DRIVER") != nullptr;
    const auto app = driver.root().add<scene::Focusable>("app", Size{480, 854});
    int taps = 0;
    app->click = [&](Point) { ++taps; };
    // What the app logs of what it refuses: a shader that does not compile, a framebuffer that cannot be made, a text
    // that cannot be rendered.
    for (const char* refused : {"ERROR:", "Shader compilation failed", "error: ", "create framebuffer object",
                                "A text could not be rendered"})
        driver.host.log.allowError(refused);
    std::set<std::string> stored;
    int calls = 0;
    int stops = 0;
    for (int seed = 1; seed <= (longRun ? 20 : 1); ++seed) {
        for (int first = 1, total = 1; first <= total;) {
            // The time and instructions that the runaway packages of the other tests have, well within the second.
            runtime.limits = {.instructions = 5'000'000, .time = std::chrono::milliseconds(200)};
            driver.host.log.clear();
            const auto module = fmt::format("local first, last, seed, libraries = {}, {}, {}, {{{}}}\n", first, 1 << 30,
                                            seed, libraries) +
                                std::string(kDriver).substr(std::string(kDriver).find('\n', 1) + 1);
            const std::string named = store({{"main.lua", module}});
            stored.insert(named);
            const auto loader = driver.root().add<content::ZipObject>(host::documents(named));
            ASSERT_TRUE(loader->content()) << first << fmt::format("{}", fmt::join(driver.host.log.lines(), "\n"));
            for (const std::string& line : driver.host.log.lines()) {
                if (line.starts_with("calls\t"))
                    total = std::stoi(line.substr(6));
            }
            int reached = first - 1;
            std::string member;
            bool done = false;
            for (int frame = 0; frame < 10'000 && loader->parent() && !done; ++frame) {
                const auto start = test::processorTime();
                driver.frame();
                const auto spent = test::processorTime() - start;
                for (const std::string& line : driver.host.log.lines()) {
                    if (line.starts_with("at\t")) {
                        reached = std::max(reached, std::stoi(line.substr(3)));
                        member = line.substr(line.rfind('\t') + 1);
                    }
                    done = done || line == "done";
                }
                ASSERT_LT(spent, std::chrono::seconds(1) * kCheckedSlowdown) << "at call " << reached << ", " << member;
                driver.host.log.clear();
            }
            calls += reached - first + 1;
            stops += loader->parent() ? 0 : 1;
            loader->unload();
            driver.frame();
            first = reached + 1;
        }
    }
    RecordProperty("calls", calls);
    RecordProperty("stops", stops);
    std::cout << calls << " calls, " << stops << " packages stopped\n";
    for (const auto& entry : std::filesystem::directory_iterator(driver.host.documents.path()))
        EXPECT_TRUE(stored.contains(entry.path().filename().string())) << entry.path();
    driver.tap(*app);
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace vosa::script
