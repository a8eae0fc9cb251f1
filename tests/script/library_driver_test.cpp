#include "base/checked_build.h"
#include "base/rates.h"
#include "content/packages/zip_object.h"
#include "host/filesystem.h"
#include "lua/state.h"
#include "scene/focusable.h"
#include "scene/gl/texture.h"
#include "script/declaration.h"
#include "script/script_test.h"
#include "support/processor_time.h"
#include "support/resident.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <set>

namespace vosa::script {
namespace {

// Every function of Lua's own libraries that a package reaches through its globals, and of every module bound for it,
// listed by the package itself from its global table and the modules' tables; then the methods and setters of the
// objects that those modules' constructors give, and of nodes that are not the package's to change: the app's, one
// already unloaded, and another package's. Each is called with values one, two and three at a time, and in a loop
// within one frame: numbers at the edges, texts of no bytes, of 16 MiB of zero bytes, of letters whose direction
// changes at each letter, of combining marks and of joined emoji, tables deep, cyclic and huge, functions that loop,
// raise and yield, and those nodes. Each call is printed before it is made, so that the call in which a package is
// stopped is known, and the next package goes on after it.
constexpr const char* kDriver = R"(
local first, last, seed, libraries, classes = ...
local members = {}
local function addMembers(prefix, found)
    for name, member in pairs(type(found) == 'table' and found or {}) do
        if type(member) == 'function' then members[#members + 1] = {prefix .. '.' .. name, member} end
    end
end
for _, library in ipairs(libraries) do
    local ok, found = pcall(function() return library == '_G' and _G or _G[library] or require(library) end)
    addMembers(library, ok and found)
end
table.sort(members, function(a, b) return a[1] < b[1] end)

-- Nodes that the package may not change: the app's root, one unloaded already, and another package's.
local scene = (require 'scene').instance()
local appRoot = scene.scenestack[#scene.scenestack]
local freed = (require 'object').new('freed')
freed:unload()
local function find(node, identifier, depth)
    if node.identifier == identifier then return node end
    for _, child in ipairs(depth > 0 and node.children or {}) do
        local found = find(child, identifier, depth - 1)
        if found then return found end
    end
end
local others = find(appRoot, 'bystander', 4)

-- The methods and setters of an object, by its class's name, each called on the object: one object of each class,
-- and each node. A package may give any node input, as the app's own code (press, release, a key...), which the app's
-- node then takes as a user's: that is left out of the nodes that are not its own, so that the app's tap at the end
-- is the user's.
local input = {press = true, drag = true, release = true, pinchpress = true, pinchdrag = true, pinchrelease = true,
    swipe = true, keydown = true, back = true}
local objects = {}
local function addObject(label, object, notOwn)
    local class = getmetatable(object)
    if not classes[class] or objects[class] and label ~= 'node' then return end
    objects[class] = true
    for _, name in ipairs(classes[class]) do
        local setter = name:match('^(.*)=$')
        if notOwn and input[name] then
            -- the app's input
        elseif setter then
            members[#members + 1] = {label .. '.' .. name, function(value) object[setter] = value end}
        else
            local ok, method = pcall(function() return object[name] end)
            if ok and type(method) == 'function' then
                members[#members + 1] = {label .. ':' .. name, function(...) return method(object, ...) end}
            end
        end
    end
end
addObject('node', appRoot, true)
addObject('node', freed)
if others then addObject('node', others, true) end
-- What the constructors make, a few constructors a frame, and then the values in a frame of their own: the whole
-- set-up in one call would take much of a frame's budget, and more of it on a busy machine.
local constructors = {}
for _, member in ipairs(members) do
    if member[1]:match('%.new[%w_]*$') or member[1]:match('%.create[%w_]*$') then
        constructors[#constructors + 1] = member
    end
end
local kConstructorsInFrame = 8
local constructed = 0
local values, total, call
local function makeValues()
    local deep = {} for i = 1, 1000 do deep = {deep} end
    local cyclic = {} cyclic[1] = cyclic cyclic.self = cyclic
    local huge = {} for i = 1, 1e5 do huge[i] = i end
    values = {0, -1, 2^31, 2^53, 0/0, 1/0, -1/0, '', ('\0'):rep(16 << 20), ('a\u{5D0}'):rep(1 << 16),
        'a' .. ('\u{301}'):rep(30), ('\u{1F468}\u{200D}'):rep(1 << 12), deep, cyclic, huge,
        function() while true do end end, function() error('raised') end, function() coroutine.yield(1) end, '%q',
        '%s', appRoot, freed, others or false}
    -- For each member, each value alone, twice over, and alone ten times in a row, and then three chosen by the seed;
    -- a call is made as it comes.
    local kRepeats = 10
    local perMember = 3 * #values + 8
    total = #members * perMember
    call = function(n)
        local member = members[(n - 1) // perMember + 1]
        local kind = (n - 1) % perMember
        if kind < #values then return member, {values[kind + 1]}, 1 end
        kind = kind - #values
        if kind < #values then return member, {values[kind + 1], values[kind + 1]}, 1 end
        kind = kind - #values
        if kind < #values then return member, {values[kind + 1]}, kRepeats end
        math.randomseed(seed * 1000003 + n)
        return member, {values[math.random(#values)], values[math.random(#values)], values[math.random(#values)]}, 1
    end
    print('calls', total, 'members', #members)
end
-- Whether the set-up is done, after this frame's part of it.
local function setUp()
    if constructed < #constructors then
        for i = constructed + 1, math.min(constructed + kConstructorsInFrame, #constructors) do
            local ok, made = pcall(constructors[i][2])
            if ok and type(made) == 'userdata' then addObject(constructors[i][1], made) end
        end
        constructed = math.min(constructed + kConstructorsInFrame, #constructors)
        return false
    end
    if not values then makeValues() return false end
    return true
end
return {new = function()
    local node = (require 'object').new('driving')
    local at = first
    function node:step()
        if not setUp() then return end
        for i = 1, 20 do
            if at > math.min(last, total) then print('done') self.step = nil return end
            local member, arguments, times = call(at)
            print('at', at, member[1])
            at = at + 1
            for time = 1, times do pcall(member[2], table.unpack(arguments, 1, 3)) end
        end
    end
    return node
end}
)";

// What the driver calls: Lua's own libraries, whose functions the package lists itself (the rows that replace some of
// them among them), and every declared member: the functions of each module, and the methods and setters of each
// class, by the name that its objects' metatables give. A member declared anywhere is driven without more work.
std::vector<std::string> reachableLibraries(const Runtime& runtime) {
    std::vector<std::string> libraries{"_G", "string", "table", "utf8", "math", "coroutine"};
    const auto state = runtime.openState();
    for (const DeclaredMember& member : declaredMembers(state->get())) {
        if (member.of == Declaration::Of::module && std::ranges::find(libraries, member.owner) == libraries.end())
            libraries.push_back(member.owner);
    }
    return libraries;
}

// As a table of Lua, from each class's name to its methods' names and its setters' names with "=" after them, each
// class with the members that it takes over from its bases.
std::string classMembers(const Runtime& runtime) {
    const auto state = runtime.openState();
    std::map<std::string, std::set<std::string>> classes;
    for (const DeclaredMember& member : declaredMembers(state->get())) {
        if (member.of != Declaration::Of::type)
            continue;
        if (member.kind == Kind::method)
            classes[member.owner].insert(member.name);
        else if (member.kind == Kind::setter)
            classes[member.owner].insert(member.name + "=");
    }
    // The members that each class takes over from its bases, as its metatable holds them, and the classes that declare
    // none of their own, once every module has made its classes.
    lua_State* raw = state->get();
    for (const DeclaredMember& member : declaredMembers(raw)) {
        if (member.of != Declaration::Of::module)
            continue;
        lua_getglobal(raw, "require");
        lua_pushstring(raw, member.owner.c_str());
        if (lua_pcall(raw, 1, 0, 0) != LUA_OK)
            lua_pop(raw, 1);
    }
    for (lua_pushnil(raw); lua_next(raw, LUA_REGISTRYINDEX); lua_pop(raw, 1)) {
        if (lua_type(raw, -1) != LUA_TTABLE || lua_getfield(raw, -1, "__name") != LUA_TSTRING) {
            lua_settop(raw, 2);
            continue;
        }
        const auto named = classes.try_emplace(lua_tostring(raw, -1)).first;
        lua_pop(raw, 1);
        for (const char* table : {"methods", "setters"}) {
            if (lua_getfield(raw, -1, table) == LUA_TTABLE) {
                for (lua_pushnil(raw); lua_next(raw, -2); lua_pop(raw, 1)) {
                    if (lua_type(raw, -2) == LUA_TSTRING && isDeclared(raw, -1))
                        named->second.insert(std::string(lua_tostring(raw, -2)) + (*table == 's' ? "=" : ""));
                }
            }
            lua_pop(raw, 1);
        }
    }
    std::string listed = "{";
    for (const auto& [name, members] : classes) {
        listed += fmt::format("['{}'] = {{", name);
        for (const std::string& member : members)
            listed += fmt::format("'{}', ", member);
        listed += "}, ";
    }
    return listed + "}";
}

// Each call, from a package, of a library's or module's function, or an object's method or setter, with hostile
// arguments ends in its result or an error, or stops the package, and the app goes on: no frame takes a second of
// processor time, the process grows no more than the package's memory allows, the log no more than a package may
// have it log, the documents folder gets nothing but the packages, and the app's own node takes a tap at the end. A
// long run goes through more calls chosen by more seeds (VOSA_LONG_DRIVER).
TEST_F(ScriptTest, EveryFunctionThatAPackageReachesTakesHostileArguments) {
    std::string libraries;
    for (const std::string& name : reachableLibraries(runtime))
        libraries += fmt::format("{}'{}'", libraries.empty() ? "" : ", ", name);
    const std::string classes = classMembers(runtime);
    const bool longRun = std::getenv("VOSA_LONG_DRIVER") != nullptr;
    const auto app = driver.root().add<scene::Focusable>("app", Size{480, 854});
    int taps = 0;
    app->click = [&](Point) { ++taps; };
    // What the app logs of what it refuses: a shader that does not compile, a framebuffer that cannot be made, a text
    // that cannot be rendered.
    for (const char* refused : {"ERROR:", "Shader compilation failed", "error: ", "create framebuffer object",
                                "A text could not be rendered"})
        driver.host.log.allowError(refused);
    // The app's splash has the GL driver build what it makes mipmaps with before any picture needs it, which takes it
    // most of a frame for each size: without that, the first round button that a package makes would pay for it.
    for (const int side : {2, 4})
        scene::warmUpMipmaps(side);
    // Another package's node, which the driven one finds in the tree.
    const auto bystander = show({{"main.lua", stepping("bystander", "")}});
    ASSERT_TRUE(bystander);
    // The package's memory, and what the app and the allocator hold besides: the app's pictures, pages freed but not
    // given back.
    constexpr std::size_t kMemory = 96 << 20;
    constexpr std::size_t kBesides = 64 << 20;
    // Room for the listing of every member and the values, in what Lua holds of its own.
    constexpr std::size_t kHeap = 16 << 20;
    // What a package may have the app log in a frame, and the app's own lines about what it was asked.
    constexpr std::size_t kLoggedInFrame = rates::kMostLoggedInFrame + 8 * rates::kLongestLogLine;
    std::set<std::string> stored;
    int calls = 0;
    int stops = 0;
    int members = 0;
    for (int seed = 1; seed <= (longRun ? 20 : 1); ++seed) {
        for (int first = 1, total = 1; first <= total;) {
            // The time and instructions that the runaway packages of the other tests have, well within the second.
            runtime.limits = {.instructions = 5'000'000,
                              .time = std::chrono::milliseconds(200) * kCheckedSlowdown,
                              .memory = kMemory,
                              .heap = kHeap};
            test::resetPeakResident();
            const std::size_t resident = test::peakResident();
            driver.host.log.clear();
            const auto module = fmt::format("local first, last, seed, libraries, classes = {}, {}, {}, {{{}}}, {}\n",
                                            first, 1 << 30, seed, libraries, classes) +
                                std::string(kDriver).substr(std::string(kDriver).find('\n', 1) + 1);
            const std::string named = store({{"main.lua", module}});
            stored.insert(named);
            const auto loader = driver.root().add<content::ZipObject>(host::documents(named));
            ASSERT_TRUE(loader->content()) << first << fmt::format("{}", fmt::join(driver.host.log.lines(), "\n"));
            bool setUp = false;
            int reached = first - 1;
            std::string member;
            bool done = false;
            for (int frame = 0; frame < 10'000 && loader->parent() && !done; ++frame) {
                const auto start = test::processorTime();
                driver.frame();
                const auto spent = test::processorTime() - start;
                std::size_t logged = 0;
                for (const std::string& line : driver.host.log.lines()) {
                    logged += line.size();
                    if (line.starts_with("calls\t")) {
                        setUp = true;
                        total = std::stoi(line.substr(6));
                        members = std::stoi(line.substr(line.rfind('\t') + 1));
                    }
                    if (line.starts_with("at\t")) {
                        reached = std::max(reached, std::stoi(line.substr(3)));
                        member = line.substr(line.rfind('\t') + 1);
                    }
                    done = done || line == "done";
                }
                ASSERT_LT(spent, std::chrono::seconds(1) * kCheckedSlowdown) << "at call " << reached << ", " << member;
                ASSERT_LT(logged, kLoggedInFrame) << "at call " << reached << ", " << member;
                driver.host.log.clear();
            }
            ASSERT_TRUE(setUp) << "the package was stopped while it made its objects and values, by call " << first;
            // The checkers' own memory, shadows of what the app holds and what it freed, counts in the resident set.
            if (kCheckedSlowdown == 1) {
                const std::size_t peak = std::max(test::peakResident(), resident);
                EXPECT_LT(peak - resident, kMemory + kBesides) << "by call " << reached << ", " << member;
            }
            calls += reached - first + 1;
            stops += loader->parent() ? 0 : 1;
            loader->unload();
            driver.frame();
            first = reached + 1;
        }
    }
    RecordProperty("members", members);
    RecordProperty("calls", calls);
    RecordProperty("stops", stops);
    std::cout << members << " members, " << calls << " calls, " << stops << " packages stopped\n";
    for (const auto& entry : std::filesystem::directory_iterator(driver.host.documents.path()))
        EXPECT_TRUE(stored.contains(entry.path().filename().string())) << entry.path();
    driver.tap(*app);
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace vosa::script
