#include "base/checked_build.h"
#include "base/rates.h"
#include "content/packages/zip_object.h"
#include "host/filesystem.h"
#include "lua/state.h"
#include "scene/focusable.h"
#include "scene/gl/texture.h"
#include "script/declaration.h"
#include "script/package_objects.h"
#include "script/script_test.h"
#include "support/processor_time.h"
#include "support/resident.h"
#include "support/sample_files.h"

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
// listed by the package itself from its global table and the modules' tables; then the methods, setters, getters and
// operators of an object of each declared class, made by its module's constructor or as a package would make it, and
// of the objects that their getters give, and the functions that members hand out; and the members of nodes that are
// not the package's to change: one already unloaded, and another package's. Each is called with values one, two and
// three at a time, and in a loop within one frame: numbers at the edges, texts of no bytes, of 64 MiB of zero bytes,
// of letters whose direction changes at each letter, of combining marks and of joined emoji, tables deep, cyclic and
// huge, functions that loop, raise and yield, and those nodes and the app's. Each call is numbered before it is made,
// and each member named, so that the call in which a package is stopped is known, and the next package goes on after
// it. A class that gets no object, an operator that the driver cannot make run and a member that hands out nothing are
// named, for the driver to learn them.
constexpr const char* kDriver = R"(
local first, last, seed, libraries, classes, bases, handingOut, zeros, repeats = ...
local members = {}
-- Each member is called with each value, and in a loop; one that takes none, such as a getter, is called alone and in
-- a loop only.
local function addMember(name, call, takesNone)
    members[#members + 1] = {name, call, takesNone}
end
local function addMembers(prefix, found)
    for name, member in pairs(type(found) == 'table' and found or {}) do
        if type(member) == 'function' then addMember(prefix .. '.' .. name, member) end
    end
end
for _, library in ipairs(libraries) do
    local ok, found = pcall(function() return library == '_G' and _G or _G[library] or require(library) end)
    addMembers(library, ok and found)
end
table.sort(members, function(a, b) return a[1] < b[1] end)

-- Nodes that the package may not change: the app's root, one unloaded already, and another package's.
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


-- The functions that members hand out, by the member: those of getters as the objects' getters are read, the others
-- by a call that makes them give one.
local handedOut = {}
local handOut = {
    ['string.gmatch'] = function() return string.gmatch('ab', '.') end,
    ['coroutine.wrap'] = function() return coroutine.wrap(function(...) return ... end) end,
    ['jsonfile.open'] = function() return (require 'jsonfile').open('driven.json').save end,
    -- The parser hands its check function to the package's handler of it.
    ['obj_parser.parse'] = function()
        local given
        local handlers = setmetatable({check_function = function(check) given = given or check end},
                                      {__index = function() return function() end end})
        require('obj_parser').parse('grey.obj', handlers)
        return given
    end,
}
local function addHandedOut(class, name, label, made)
    if type(made) ~= 'function' then return end
    while class do
        handedOut[class .. '.' .. name] = true
        class = bases[class]
    end
    addMember(label .. '()', made)
end

-- The members of an object, by its class's name, each called on the object: one object of each class, and each node.
-- A package may give any node input, as the app's own code (press, release, a key...), which the app's node then
-- takes as a user's: that is left out of the nodes that are not its own, so that the app's tap at the end is the
-- user's. What its getters give, it drives as well.
local input = {press = true, drag = true, release = true, pinchpress = true, pinchdrag = true, pinchrelease = true,
    swipe = true, keydown = true, back = true}
local objects, driven, missing = {}, {}, {}
local function addObject(label, object, notOwn)
    local class = getmetatable(object)
    if not classes[class] or objects[class] and label ~= 'node' then return end
    objects[class] = true
    for _, name in ipairs(classes[class]) do
        local setter, getter = name:match('^(.*)=$'), name:match('^(.*)%?$')
        if notOwn and input[name] then
            -- the app's input
        elseif setter then
            addMember(label .. '.' .. name, function(value) object[setter] = value end)
        elseif getter then
            addMember(label .. '.' .. getter, function() return object[getter] end, true)
            local ok, found = pcall(function() return object[getter] end)
            if ok and type(found) == 'function' then addHandedOut(class, getter, label .. '.' .. getter, found)
            elseif ok and type(found) == 'userdata' then driven[#driven + 1] = {label .. '.' .. getter, found} end
        elseif name:match('^__') then
            local operator = operators[name]
            if not operator then
                missing[#missing + 1] = 'operator\t' .. class .. '.' .. name
            else
                addMember(label .. ' ' .. name, function(...) return operator(object, ...) end, takesNone[name])
                if name == '__pairs' then
                    local ok, made = pcall(pairs, object)
                    if ok then addHandedOut(class, name, label .. ' ' .. name, made) end
                end
            end
        else
            local ok, method = pcall(function() return object[name] end)
            if ok and type(method) == 'function' then
                addMember(label .. ':' .. name, function(...) return method(object, ...) end)
            end
        end
    end
end
addObject('node', appRoot, true)
addObject('node', freed)
if others then addObject('node', others, true) end
)"
                                R"(
-- What the constructors make, a few constructors a frame, and then the values in a frame of their own: the whole
-- set-up in one call would take much of a frame's budget, and more of it on a busy machine. The classes whose
-- constructors need arguments, or whose objects only others give, are made as a package would.
local makers = {}
for _, member in ipairs(members) do
    if member[1]:match('%.new[%w_]*$') or member[1]:match('%.create[%w_]*$') then
        makers[#makers + 1] = member
    end
end
for _, made in ipairs(objectMakers) do
    makers[#makers + 1] = made
end
local kMadeInFrame = 4
local made = 0
local values, total, call, zeroBytes
local function makeValues()
    local deep = {} for i = 1, 1000 do deep = {deep} end
    local cyclic = {} cyclic[1] = cyclic cyclic.self = cyclic
    local huge = {} for i = 1, 1e5 do huge[i] = i end
    values = {0, -1, 2^31, 2^53, 0/0, 1/0, -1/0, '', zeroBytes, ('a\u{5D0}'):rep(1 << 16),
        'a' .. ('\u{301}'):rep(30), ('\u{1F468}\u{200D}'):rep(1 << 12), deep, cyclic, huge,
        function() while true do end end, function() error('raised') end, function() coroutine.yield(1) end, '%q',
        '%s', appRoot, freed, others or false}
    -- Every class that has a member of its own gets an object, of its own or of a class that takes its members over,
    -- and every member that hands out a function gives one.
    for class in pairs(classes) do
        if not objects[class] then
            local derived = false
            for other in pairs(objects) do
                local base = bases[other]
                while base and base ~= class do base = bases[base] end
                derived = derived or base == class
            end
            if not derived then missing[#missing + 1] = 'no object\t' .. class end
        end
    end
    for _, name in ipairs(handingOut) do
        local owner, member = name:match('^([^.]*)%.(.*)$')
        if handOut[name] then
            local ok, made = pcall(handOut[name])
            if ok then addHandedOut(owner, member, name, made) end
        end
        if not handedOut[name] then missing[#missing + 1] = 'not handed out\t' .. name end
    end
    -- For each member, each value alone, twice over, and alone some times in a row, and then three chosen by the seed;
    -- a member that takes no values alone and some times. A call is made as it comes.
    local perMember = 3 * #values + 8
    local starts = {}
    total = 0
    for i, member in ipairs(members) do
        starts[i] = total
        total = total + (member[3] and 2 or perMember)
    end
    call = function(n)
        local low, high = 1, #members
        while low < high do
            local middle = (low + high + 1) // 2
            if starts[middle] < n then low = middle else high = middle - 1 end
        end
        local member = members[low]
        local kind = n - 1 - starts[low]
        if member[3] then return member, {}, kind == 0 and 1 or repeats end
        if kind < #values then return member, {values[kind + 1]}, 1 end
        kind = kind - #values
        if kind < #values then return member, {values[kind + 1], values[kind + 1]}, 1 end
        kind = kind - #values
        if kind < #values then return member, {values[kind + 1]}, repeats end
        math.randomseed(seed * 1000003 + n)
        return member, {values[math.random(#values)], values[math.random(#values)], values[math.random(#values)]}, 1
    end
    table.sort(missing)
    for _, line in ipairs(missing) do print(line) end
    print('calls', total, 'members', #members)
end
-- Whether the set-up is done, after this frame's part of it.
local function setUp()
    if made < #makers then
        for i = made + 1, math.min(made + kMadeInFrame, #makers) do
            local ok, object = pcall(makers[i][2])
            if ok and type(object) == 'userdata' then addObject(makers[i][1], object) end
        end
        made = math.min(made + kMadeInFrame, #makers)
        return false
    end
    -- What the objects' getters gave, until they give no more.
    if #driven > 0 then
        local found = driven
        driven = {}
        for _, object in ipairs(found) do addObject(object[1], object[2]) end
        return false
    end
    -- The zero bytes are doubled a frame at a time: making them at once takes much of a frame's time on a busy machine.
    if not zeroBytes or #zeroBytes < zeros then
        zeroBytes = zeroBytes and zeroBytes .. zeroBytes or ('\0'):rep(zeros >> 3)
        return false
    end
    if not values then makeValues() return false end
    return true
end
return {new = function()
    archive = zipfile
    local node = (require 'object').new('driving')
    local at = first
    local named
    function node:step()
        if not setUp() then return end
        for i = 1, 20 do
            if at > math.min(last, total) then print('done') self.step = nil return end
            local member, arguments, times = call(at)
            if member ~= named then print('member', member[1]) named = member end
            print('at', at)
            at = at + 1
            for time = 1, times do pcall(member[2], table.unpack(arguments, 1, 3)) end
        end
    end
    return node
end}
)";

// Each call, from a package, of a library's or module's function, or an object's member, with hostile arguments ends
// in its result or an error, or stops the package, and the app goes on: no frame takes a second of processor time,
// the process grows no more than the package's memory allows, the log no more than a package may have it log in a
// frame and in all, the documents folder gets nothing in any frame but the packages and the copy of its video that the
// archive makes for the player, which goes with it, and the app's own node takes a tap at the end.
// A long run goes through more calls chosen by more seeds, each value more often in a row (VOSA_LONG_DRIVER); the
// first seed is 1, or VOSA_DRIVER_SEED.
TEST_F(ScriptTest, EveryFunctionThatAPackageReachesTakesHostileArguments) {
    std::string libraries;
    const auto listed = runtime.openState();
    for (const std::string& name : reachableLibraries(listed->get()))
        libraries += fmt::format("{}'{}'", libraries.empty() ? "" : ", ", name);
    const Classes classes = declaredClasses(listed->get());
    const bool longRun = std::getenv("VOSA_LONG_DRIVER") != nullptr;
    const char* firstSeed = std::getenv("VOSA_DRIVER_SEED");
    const int seeds = firstSeed ? std::stoi(firstSeed) : 1;
    // How often each value is given alone in a row, within a frame.
    const int repeats = longRun ? 10 : 3;
    // The host's own player of videos, for a video's mesh to be made.
    useTheHostsVideoPlayer(driver);
    driver.restart();
    const auto app = driver.root().add<scene::Focusable>("app", Size{480, 854});
    int taps = 0;
    app->click = [&](Point) { ++taps; };
    allowTheAppsRefusals(driver);
    // The app's splash has the GL driver build what it makes mipmaps with before any picture needs it, which takes it
    // most of a frame for each size: without that, the first round button that a package makes would pay for it.
    for (const int side : {2, 4})
        scene::warmUpMipmaps(side);
    // Another package's node, which the driven one finds in the tree.
    const auto bystander = show({{"main.lua", stepping("bystander", "")}});
    ASSERT_TRUE(bystander);
    // The longest of the values, of zero bytes. Making it holds less than twice as much: it is doubled from an eighth
    // of it, and the smaller texts wait for the collector.
    constexpr std::size_t kZeros = 64 << 20;
    // The package's memory: room to make that value, and for its objects, the other values and what calls make of
    // them; and what the app and the allocator hold besides: the app's pictures, pages freed but not given back.
    constexpr std::size_t kMemory = 2 * kZeros + (64 << 20);
    constexpr std::size_t kBesides = 64 << 20;
    // Room for the listing of every member and the values, in what Lua holds of its own.
    constexpr std::size_t kHeap = 16 << 20;
    // What a package may have the app log in a frame and in all its run, and the app's own lines about what it was
    // asked, a few lines in a frame.
    constexpr std::size_t kAppsOwnLines = 8 * rates::kLongestLogLine;
    constexpr std::size_t kLoggedInFrame = rates::kMostLoggedInFrame + kAppsOwnLines;
    constexpr std::size_t kLoggedInAll = rates::kMostLoggedInAll + kAppsOwnLines;
    std::set<std::string> stored;
    int calls = 0;
    int stops = 0;
    int members = 0;
    std::set<std::string> unreached;
    std::size_t mostLogged = 0;
    for (int seed = seeds; seed < seeds + (longRun ? 20 : 1); ++seed) {
        for (int first = 1, total = 1; first <= total;) {
            // The time and instructions that the runaway packages of the other tests have, well within the second.
            runtime.limits = {.instructions = 5'000'000,
                              .time = std::chrono::milliseconds(200) * kCheckedSlowdown,
                              .memory = kMemory,
                              .heap = kHeap};
            test::resetPeakResident();
            const std::size_t resident = test::peakResident();
            driver.host.log.clear();
            const auto module =
                fmt::format("local first, last, seed, libraries, classes, bases, handingOut, zeros, repeats = {}, {}, "
                            "{}, {{{}}}, {}, {}, {}, {}, {}\n",
                            first, 1 << 30, seed, libraries, classes.members, classes.bases, classes.handingOut, kZeros,
                            repeats) +
                kPackageObjects + std::string(kDriver).substr(std::string(kDriver).find('\n', 1) + 1);
            const std::string named = store({{"main.lua", module},
                                             {"red.png", test::pngOf(test::plainPicture({8, 8}, {255, 0, 0}))},
                                             {"grey.obj", kModel},
                                             {"tri.lua", kModelScript},
                                             {kVideo, test::videoClip()}});
            stored.insert(named);
            const auto loader = driver.root().add<content::ZipObject>(host::documents(named));
            ASSERT_TRUE(loader->content()) << first << fmt::format("{}", fmt::join(driver.host.log.lines(), "\n"));
            bool setUp = false;
            int reached = first - 1;
            std::string member;
            bool done = false;
            std::size_t loggedInAll = 0;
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
                    if (line.starts_with("member\t"))
                        member = line.substr(7);
                    if (line.starts_with("at\t"))
                        reached = std::max(reached, std::stoi(line.substr(3)));
                    for (const char* missed : {"no object\t", "operator\t", "not handed out\t"}) {
                        if (line.starts_with(missed))
                            unreached.insert(line);
                    }
                    done = done || line == "done";
                }
                ASSERT_LT(spent, std::chrono::seconds(1) * kCheckedSlowdown) << "at call " << reached << ", " << member;
                ASSERT_LT(logged, kLoggedInFrame) << "at call " << reached << ", " << member;
                // Besides the packages, only the copies of its own videos that the archive makes for the player,
                // which go with it.
                for (const auto& entry : std::filesystem::directory_iterator(driver.host.documents.path())) {
                    const std::string name = entry.path().filename().string();
                    ASSERT_TRUE(stored.contains(name) || name == kVideo)
                        << entry.path() << " at call " << reached << ", " << member;
                }
                loggedInAll += logged;
                driver.host.log.clear();
            }
            mostLogged = std::max(mostLogged, loggedInAll);
            EXPECT_LT(loggedInAll, kLoggedInAll) << "by call " << reached << ", " << member;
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
    // Each class has an object that the driver calls its members on, and each member that hands out a function gave
    // one, which it calls: a class or member that it cannot reach is named here, for the driver to learn to make it.
    for (const std::string& missed : unreached)
        ADD_FAILURE() << missed;
    RecordProperty("members", members);
    RecordProperty("calls", calls);
    RecordProperty("stops", stops);
    std::cout << members << " members, " << calls << " calls, " << stops << " packages stopped, at most "
              << (mostLogged >> 10) << " KiB logged by one\n";
    for (const auto& entry : std::filesystem::directory_iterator(driver.host.documents.path()))
        EXPECT_TRUE(stored.contains(entry.path().filename().string())) << entry.path();
    driver.tap(*app);
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace vosa::script
