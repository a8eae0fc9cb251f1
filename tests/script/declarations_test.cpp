#include "base/checked_build.h"
#include "lua/class.h"
#include "lua/state.h"
#include "script/declaration.h"
#include "script/package_files.h"
#include "script/package_objects.h"
#include "script/script_test.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace vosa::script {
namespace {

// The libraries of the language that a package has, and the functions of theirs that the runtime must run otherwise:
// they read files, load compiled chunks, run code where no budget sees it, or work in C by sizes that a script gives.
constexpr std::pair<const char*, lua_CFunction> kPackagesLibraries[] = {
    {LUA_GNAME, luaopen_base},       {LUA_STRLIBNAME, luaopen_string}, {LUA_TABLIBNAME, luaopen_table},
    {LUA_MATHLIBNAME, luaopen_math}, {LUA_UTF8LIBNAME, luaopen_utf8},  {LUA_COLIBNAME, luaopen_coroutine}};
constexpr std::string_view kRunOtherwise[] = {
    "_G.dofile",    "_G.loadfile",     "_G.load",           "_G.pcall",         "_G.xpcall",       "_G.print",
    "_G.require",   "_G.setmetatable", "_G.collectgarbage", "coroutine.resume", "coroutine.close", "coroutine.wrap",
    "table.move",   "table.sort",      "table.insert",      "table.remove",     "string.format",   "string.find",
    "string.match", "string.gmatch",   "string.gsub",       "string.rep"};

// Lua's own functions of those libraries, found in a state that has nothing else, but for those that the runtime must
// run otherwise: they are the library's, not bindings. What the other libraries have (files, the system, the debugger)
// is not among them, so that a binding that hands one of those out is found.
std::set<lua_CFunction> libraryFunctions() {
    lua_State* bare = luaL_newstate();
    std::set<lua_CFunction> found;
    for (const auto& [name, open] : kPackagesLibraries) {
        luaL_requiref(bare, name, open, 1);
        for (lua_pushnil(bare); lua_next(bare, -2); lua_pop(bare, 1)) {
            if (lua_iscfunction(bare, -1) && lua_type(bare, -2) == LUA_TSTRING &&
                std::ranges::find(kRunOtherwise, std::string(name) + "." + lua_tostring(bare, -2)) ==
                    std::end(kRunOtherwise))
                found.insert(lua_tocfunction(bare, -1));
        }
        lua_pop(bare, 1);
    }
    // And those that they hand out: the iterators of `ipairs` and `utf8.codes`, and the arithmetic of texts, which
    // their metatable holds.
    for (const char* code :
         {"return ipairs({})", "return utf8.codes('')", "return utf8.codes('', true)", "return getmetatable('')"}) {
        luaL_dostring(bare, code);
        if (lua_iscfunction(bare, 1))
            found.insert(lua_tocfunction(bare, 1));
        if (lua_istable(bare, 1)) {
            for (lua_pushnil(bare); lua_next(bare, 1); lua_pop(bare, 1)) {
                if (lua_iscfunction(bare, -1))
                    found.insert(lua_tocfunction(bare, -1));
            }
        }
        lua_settop(bare, 0);
    }
    lua_close(bare);
    return found;
}

// A function of one of the libraries that a package does not have, such as `io.open`.
lua_CFunction withheldFunction(const char* library, lua_CFunction open, const char* name) {
    lua_State* bare = luaL_newstate();
    luaL_requiref(bare, library, open, 1);
    lua_getfield(bare, -1, name);
    const lua_CFunction function = lua_tocfunction(bare, -1);
    lua_close(bare);
    return function;
}

// Everything that a package reaches from its globals, from each module that `require` finds, and from the metatables of
// every class of the state, whose handles the members give: each function found is declared, one of Lua's own, a
// class's dispatch of its members (whose tables are followed), or undeclared.
class Reach {
public:
    Reach(lua_State* state, std::set<lua_CFunction> library) : state_(state), library_(std::move(library)) {}

    void walk(const std::vector<std::string>& modules) {
        lua_pushglobaltable(state_);
        value(-1, "global");
        lua_pop(state_, 1);
        for (const std::string& name : modules) {
            lua_getglobal(state_, "require");
            lua_pushstring(state_, name.c_str());
            lua_call(state_, 1, 1);
            value(-1, "module " + name);
            lua_pop(state_, 1);
        }
        // The classes' metatables, kept in the registry under their types, bases first: a member that a class takes
        // over from its base is the base's.
        std::vector<std::tuple<int, std::string, const void*>> classes;
        for (lua_pushnil(state_); lua_next(state_, LUA_REGISTRYINDEX); lua_pop(state_, 1)) {
            if (lua_type(state_, -2) != LUA_TLIGHTUSERDATA || !lua_istable(state_, -1))
                continue;
            lua_pushstring(state_, "__metatable");
            if (lua_rawget(state_, -2) == LUA_TSTRING) {
                const auto* type = static_cast<const lua::Type*>(lua_touserdata(state_, -3));
                int depth = 0;
                for (const lua::Type* above = type->parent; above; above = above->parent)
                    ++depth;
                classes.emplace_back(depth, lua_tostring(state_, -1), type);
            }
            lua_pop(state_, 1);
        }
        std::ranges::sort(classes);
        for (const auto& [depth, name, type] : classes) {
            lua_rawgetp(state_, LUA_REGISTRYINDEX, type);
            value(-1, "class " + name);
            lua_pop(state_, 1);
        }
    }

    // Each value of a list of pairs of where it was found and the value, such as what a call gave: the list itself is
    // the walker's, and not walked.
    void found(int index) {
        index = lua_absindex(state_, index);
        seen_.insert(lua_topointer(state_, index));
        for (lua_Integer at = 1; lua_rawgeti(state_, index, at) == LUA_TTABLE; ++at) {
            lua_rawgeti(state_, -1, 1);
            lua_rawgeti(state_, -2, 2);
            value(-1, lua_tostring(state_, -2));
            lua_pop(state_, 3);
        }
        lua_pop(state_, 1);
    }

    // Each undeclared function by where it was found, such as "module matrix2.mul".
    std::map<std::string, std::string> undeclared; // path, and the module or class it belongs to
    std::set<const Member*> rows;

private:
    void value(int index, const std::string& path) {
        index = lua_absindex(state_, index);
        const int type = lua_type(state_, index);
        if (type != LUA_TTABLE && type != LUA_TFUNCTION && type != LUA_TUSERDATA)
            return;
        if (!seen_.insert(lua_topointer(state_, index)).second)
            return;
        if (type == LUA_TFUNCTION)
            return function(index, path);
        if (type == LUA_TTABLE) {
            lua_pushstring(state_, "__metatable");
            const bool ofClass = lua_rawget(state_, index) == LUA_TSTRING;
            lua_pop(state_, 1);
            for (lua_pushnil(state_); lua_next(state_, index); lua_pop(state_, 1)) {
                // A handle's finaliser is the collector's to call; no package reaches a class's metatable, which
                // hides itself.
                if (ofClass && lua_type(state_, -2) == LUA_TSTRING &&
                    std::string_view(lua_tostring(state_, -2)) == "__gc")
                    continue;
                value(-1, path + "." + keyOf(-2));
            }
        }
        if (lua_getmetatable(state_, index)) {
            value(-1, path + "<metatable>");
            lua_pop(state_, 1);
        }
    }

    void function(int index, const std::string& path) {
        if (const Member* row = rowOfFunction(state_, index)) {
            rows.insert(row);
            return;
        }
        if (lua_iscfunction(state_, index) && !lua::detail::isDispatch(state_, index) &&
            !library_.contains(lua_tocfunction(state_, index)))
            undeclared[path] = path.substr(0, path.find_first_of(".<"));
        for (int upvalue = 1; lua_getupvalue(state_, index, upvalue); ++upvalue) {
            value(-1, path + "^" + std::to_string(upvalue));
            lua_pop(state_, 1);
        }
    }

    std::string keyOf(int index) {
        if (lua_type(state_, index) == LUA_TSTRING)
            return lua_tostring(state_, index);
        if (lua_type(state_, index) == LUA_TNUMBER)
            return "[" + std::to_string(lua_tointeger(state_, index)) + "]";
        return "[?]";
    }

    lua_State* state_;
    std::set<lua_CFunction> library_;
    std::set<const void*> seen_;
};

int undeclaredExtra(lua_State*) {
    return 0;
}

// For each member that hands a function out, a call from a package that makes it give one, and returns it.
const std::map<std::string, std::string> kHandingOut = {
    {"string.gmatch", "return string.gmatch('ab', '.')"},
    {"coroutine.wrap", "return coroutine.wrap(function() end)"},
    {"jsonfile.open", "return (require 'jsonfile').open('missing.json').save"},
    {"children.__pairs", "return (pairs((require 'object').new('list').children))"},
    {"full_alert.newText", "return (require 'full_alert').new({fonts = {}}, 'Offline', 'Exit', 'Retry').newText"},
    {"multi_choice_alert.optionClicked", R"(
        local context = {translations = {cancel = 'Cancel'}}
        return (require 'multi_choice_alert').new(context, 'Which?', {{title = 'One'}}).optionClicked)"},
    // A function that a member hands to a callback of the package's, among the callback's arguments.
    {"obj_parser.parse", R"(
        local given
        local handlers = setmetatable({check_function = function(check) given = given or check end},
                                      {__index = function() return function() end end})
        require('obj_parser').parse('handed.obj', handlers)
        return given)"},
};

// What a package reads that makes a metatable at its first use, run before the walk, so that the walk finds it
// whether or not the state made it beforehand.
constexpr const char* kMadeOnFirstUse[] = {
    "return require('matrix').identity().cols[0]",
};

// Runs the package's code, and gives the row of the function that it returns: null for a function that no row made.
const Member* rowOfHandedOut(lua_State* state, const std::string& code) {
    const Member* row = nullptr;
    const auto ran = lua::protect(state, [&](lua_State* inner) {
        if (luaL_loadstring(inner, code.c_str()) != LUA_OK)
            lua_error(inner);
        lua_call(inner, 0, 1);
        EXPECT_EQ(lua_type(inner, -1), LUA_TFUNCTION) << code;
        row = rowOfFunction(inner, -1);
        lua_pop(inner, 1);
    });
    EXPECT_TRUE(ran) << code << ": " << ran.error();
    return row;
}

// Every function that a package can reach comes from a row of a declaration, and every row is reached, in its module's
// table or its class's members, with a kind that fits where it is.
TEST_F(ScriptTest, EveryMemberThatAPackageReachesIsDeclared) {
    const auto state = runtime.openState();
    lua_State* raw = state->get();
    for (const char* code : kMadeOnFirstUse)
        ASSERT_TRUE(lua::protect(raw, [&](lua_State* inner) {
            ASSERT_EQ(luaL_dostring(inner, code), LUA_OK) << lua_tostring(inner, -1);
        })) << code;
    Reach reach(raw, libraryFunctions());
    const auto modules = runtime.moduleNames();
    const auto walked = lua::protect(raw, [&](lua_State*) { reach.walk(modules); });
    ASSERT_TRUE(walked) << walked.error();

    for (const auto& [path, owner] : reach.undeclared)
        ADD_FAILURE() << path << " is reached but was not declared in a table (of " << owner << ")";
    EXPECT_FALSE(reach.rows.empty());

    const auto declared = declaredMembers(raw);
    ASSERT_FALSE(declared.empty());
    std::set<std::pair<std::string, std::string>> names;
    for (const DeclaredMember& member : declared) {
        const std::string what = member.owner + "." + member.name;
        EXPECT_TRUE(reach.rows.contains(member.row)) << what << " is declared but a package cannot reach it";
        const bool fits = member.of == Declaration::Of::module ? member.kind == Kind::function
                          : member.of == Declaration::Of::type
                              ? member.kind != Kind::function
                              : member.kind == Kind::function || member.kind == Kind::metamethod;
        EXPECT_TRUE(fits) << what << ": a module has functions, a class methods, fields and metamethods, and a library "
                          << "functions and metamethods";
        EXPECT_TRUE(member.function) << what;
        EXPECT_TRUE(names
                        .emplace(member.owner + "/" + std::to_string(static_cast<int>(member.of)),
                                 member.name + "/" + nameOf(member.kind))
                        .second)
            << what << " is declared twice";
    }

    // What a member hands out, as its result or to a callback, is a row's function too: each such member is called as a
    // package would, also where its row declares nothing handed out.
    ASSERT_TRUE(host::documents("handed.obj").writeAll("v 1 2 3\n"));
    std::map<std::string, const Member*> rowsByName;
    for (const DeclaredMember& member : declared) {
        const std::string what = member.owner + "." + member.name;
        rowsByName[what] = member.row;
        if (member.row->handsOut && !kHandingOut.contains(what))
            ADD_FAILURE() << what << " hands out a function, but the test has no call that makes it";
    }
    for (const auto& [what, code] : kHandingOut) {
        const auto row = rowsByName.find(what);
        ASSERT_NE(row, rowsByName.end()) << what << " is not declared";
        const Member* given = rowOfHandedOut(raw, code);
        EXPECT_NE(given, nullptr) << what << " gave a function that no row made";
        EXPECT_EQ(given, row->second->handsOut) << what << " gave a function that is not the row it declares";
    }
    lua_pushcfunction(raw, undeclaredExtra);
    lua_setglobal(raw, "bare");
    EXPECT_EQ(rowOfHandedOut(raw, "return bare"), nullptr);
    lua_pushnil(raw);
    lua_setglobal(raw, "bare");

    // The check sees a member that is added to a module outside its table.
    Reach again(raw, libraryFunctions());
    ASSERT_TRUE(lua::protect(raw, [&](lua_State* inner) {
        lua_getglobal(inner, "require");
        lua_pushstring(inner, "matrix2");
        lua_call(inner, 1, 1);
        lua_pushcfunction(inner, undeclaredExtra);
        lua_setfield(inner, -2, "extra");
        // And one of the language's own that a package must not have, or not as the library has it.
        lua_pushcfunction(inner, withheldFunction(LUA_IOLIBNAME, luaopen_io, "open"));
        lua_setfield(inner, -2, "open");
        lua_pushcfunction(inner, withheldFunction(LUA_GNAME, luaopen_base, "load"));
        lua_setfield(inner, -2, "load");
        lua_pop(inner, 1);
        again.walk({"matrix2"});
    }));
    for (const char* added : {"module matrix2.extra", "module matrix2.open", "module matrix2.load"})
        EXPECT_TRUE(again.undeclared.contains(added)) << added;

    // And the members of a metatable that a push makes at its first use, where the state did not make it beforehand.
    lua::State bare;
    lua::push(bare.get(), std::vector<int>{1, 2});
    Reach made(bare.get(), libraryFunctions());
    made.walk({});
    EXPECT_TRUE(made.undeclared.contains("class array.__index")) << made.undeclared.size() << " undeclared";
}

// A package that calls every member that it is told of, one call a step, and keeps what each call gives and what it
// hands to the package's callbacks: the functions of the modules and libraries named, and the methods, setters,
// getters and operators of an object of each class, made by its module's constructor or as a package would make it,
// and of the objects that their getters give. Each member is called with no value, with each value alone (numbers at
// the edges, short texts, the package's files, tables, a callback, a table of handlers whose every field is a
// callback, an object of each class), and with a callback or the handlers after a first value. A step gives whether
// there are more, what it kept, and the number of the call that it made, 0 for the one that ends the set-up and -1
// before it; a state that was stopped starts again after the call that stopped it.
constexpr const char* kCensus = R"(
local found, kept, current = {}, {}, ''
-- A few of the values of each place that can hold a function, by where they were found.
local function keep(where, ...)
    local place = current .. ' → ' .. where
    for i = 1, select('#', ...) do
        local value = select(i, ...)
        local kind = type(value)
        if (kind == 'function' or kind == 'table' or kind == 'userdata') and (kept[place] or 0) < 4 then
            kept[place] = (kept[place] or 0) + 1
            found[#found + 1] = {place .. ' ' .. i, value}
        end
    end
end
local function callback(...) keep('callback argument', ...) end
local handlers = setmetatable({}, {__index = function(_, key)
    return function(...) keep(tostring(key) .. ' argument', ...) end
end})

local members = {}
local function add(name, call, takesNone) members[#members + 1] = {name, call, takesNone} end
for _, name in ipairs(modules) do
    local ok, module = pcall(function() return name == '_G' and _G or _G[name] or require(name) end)
    local names = {}
    for key, member in pairs(ok and type(module) == 'table' and module or {}) do
        if type(member) == 'function' then names[#names + 1] = key end
    end
    table.sort(names)
    for _, key in ipairs(names) do add(name .. '.' .. key, module[key]) end
end

-- Each class's members are called on the first object of it or of a class that takes them over.
local objects, covered, given = {}, {}, {}
local function addMembers(label, object, class)
    for _, name in ipairs(classes[class]) do
        local setter, getter = name:match('^(.*)=$'), name:match('^(.*)%?$')
        if setter then
            add(label .. '.' .. name, function(value) object[setter] = value end)
        elseif getter then
            add(label .. '.' .. getter, function() return object[getter] end, true)
            local ok, value = pcall(function() return object[getter] end)
            if ok and type(value) == 'userdata' then given[#given + 1] = {label .. '.' .. getter, value} end
        elseif name:match('^__') then
            if operators[name] then
                add(label .. ' ' .. name, function(...) return operators[name](object, ...) end, takesNone[name])
            end
        else
            add(label .. ':' .. name, function(...) return object[name](object, ...) end)
        end
    end
end
local function addObject(label, object)
    local class = getmetatable(object)
    local first = true
    while type(class) == 'string' do
        if classes[class] and not covered[class] then
            covered[class] = true
            if first then objects[#objects + 1] = object end
            first = false
            addMembers(label, object, class)
        end
        class = bases[class]
    end
end
local makers = {}
if makeObjects then
    for _, member in ipairs(members) do
        if member[1]:match('%.new[%w_]*$') or member[1]:match('%.create[%w_]*$') then
            makers[#makers + 1] = member
        end
    end
    for _, made in ipairs(objectMakers) do makers[#makers + 1] = made end
end

local sets, made, at, position, total = nil, 0, 0, 0, 0
local function makeSets()
    sets = {{n = 0}}
    local values = {0, -1, 2^31, 2^53, 0/0, 1/0, '', 'a', 'red.png', 'grey.obj', {}, {1, 2}, callback, handlers}
    for _, object in ipairs(objects) do values[#values + 1] = object end
    for _, value in ipairs(values) do sets[#sets + 1] = {value, n = 1} end
    for _, value in ipairs({0, 1, 'a', 'red.png', 'grey.obj', {}}) do
        sets[#sets + 1] = {value, callback, n = 2}
        sets[#sets + 1] = {value, handlers, n = 2}
    end
    for _, member in ipairs(members) do total = total + (member[3] and 1 or #sets) end
end
-- The member and the values of the call after the last, counted through the members and, for each, its sets.
local memberAt, setAt = 1, 0
local function advance()
    setAt = setAt + 1
    if setAt > (members[memberAt][3] and 1 or #sets) then memberAt, setAt = memberAt + 1, 1 end
end

return {new = function(hooks)
    archive = zipfile
    function hooks.step()
        found, kept = {}, {}
        if made < #makers then
            made = made + 1
            local ok, object = pcall(makers[made][2])
            if ok and type(object) == 'userdata' then addObject(makers[made][1], object) end
            return true, found, -1
        end
        if #given > 0 then
            local them = given
            given = {}
            for _, object in ipairs(them) do addObject(object[1], object[2]) end
            return true, found, -1
        end
        if not sets then
            makeSets()
            while at + 1 < first do at = at + 1 advance() end
            return at < total, found, 0
        end
        at = at + 1
        advance()
        local member, set = members[memberAt], sets[setAt]
        current = member[1]
        keep('result', select(2, pcall(member[2], table.unpack(set, 1, set.n))))
        return at < total, found, at
    end
    return (require 'object').new('census')
end}
)";

// What the census found: each function that no row made, by where, and what it did to find them.
struct Census {
    std::map<std::string, std::string> undeclared;
    int calls = 0;
    int stops = 0;
};

// Calls every member of the modules and classes named from a package, in states as packages get them, with what
// `declare` adds to each, and walks everything that the calls gave or handed to the package's callbacks, and then
// everything that a package reaches, with the class's metatables that the calls made meanwhile.
Census callEveryMember(const std::vector<std::string>& modules, const Classes& classes, bool makeObjects,
                       void (*declare)(lua_State*) = nullptr) {
    const std::string picture = test::pngOf(test::plainPicture({8, 8}, {255, 0, 0}));
    const std::string video = test::videoClip();
    const auto archive = data::Zip::fromBytes(test::archiveOf({{"main.lua", ""},
                                                               {"red.png", picture},
                                                               {"grey.obj", kModel},
                                                               {"tri.lua", kModelScript},
                                                               {kVideo, video}}))
                             .value();
    std::string named;
    for (const std::string& module : modules)
        named += fmt::format("'{}', ", module);
    const std::set<lua_CFunction> library = libraryFunctions();
    Census census;
    for (int first = 1;;) {
        // A budget of its own for each call, as a frame's: the bounds stop a call, not the census.
        const PackageLimits limits{.instructions = 5'000'000,
                                   .time = std::chrono::milliseconds(500) * kCheckedSlowdown,
                                   .memory = std::size_t{256} << 20,
                                   .heap = std::size_t{16} << 20};
        auto state = openPackageState(limits);
        lua_State* raw = state->get();
        if (declare)
            declare(raw);
        std::uint64_t period = 0;
        state->renewEach([&period] { return period; });
        bool stopped = false;
        state->whenStopped([&stopped](lua::Stop) { stopped = true; });
        PackageFiles::keep(raw, archive);
        lua_newtable(raw);
        const int hooks = luaL_ref(raw, LUA_REGISTRYINDEX);
        const std::string source =
            fmt::format("local modules, classes, bases, makeObjects, first = {{{}}}, {}, {}, {}, {}\n", named,
                        classes.members, classes.bases, makeObjects, first) +
            kPackageObjects + kCensus;
        const auto built = buildPackage(raw, {"census", source, archive}, [hooks](lua_State* inner) {
            lua_rawgeti(inner, LUA_REGISTRYINDEX, hooks);
            return 1;
        });
        EXPECT_TRUE(built) << built.error();
        if (!built)
            return census;
        // It ends as a package does: what it hung on the app's nodes goes with it.
        const auto package = keepRunning(std::move(state), std::move(*built), "census");
        Reach reach(raw, library);
        int last = -1;
        for (bool more = true; more && !stopped;) {
            ++period;
            const auto ran = lua::protect(raw, [&](lua_State* inner) {
                lua_rawgeti(inner, LUA_REGISTRYINDEX, hooks);
                lua_getfield(inner, -1, "step");
                lua_call(inner, 0, 3);
                more = lua_toboolean(inner, -3);
                last = static_cast<int>(lua_tointeger(inner, -1));
                reach.found(-2);
                lua_pop(inner, 4);
            });
            more = more && ran;
        }
        if (stopped) {
            ++census.stops;
            EXPECT_GE(last, 0) << "the census was stopped while it made its objects";
            if (last < 0)
                return census;
            census.calls += last + 1 - first;
            first = last + 2;
        } else {
            ++period;
            EXPECT_TRUE(lua::protect(raw, [&](lua_State*) { reach.walk(modules); }));
            census.calls += last + 1 - first;
        }
        census.undeclared.merge(reach.undeclared);
        if (!stopped)
            return census;
    }
}

// Every function that a member gives as it runs, as a result or to a callback of the package's, in a table or in a
// metatable, is a row's, a class's dispatch or one of Lua's own, however the member makes it: a member that makes
// one of its own and gives it without a row is named, with where it was found.
TEST_F(ScriptTest, EveryFunctionThatAMemberGivesIsDeclared) {
    useTheHostsVideoPlayer(driver);
    driver.restart();
    allowTheAppsRefusals(driver);
    const auto listed = runtime.openState();
    const Census census = callEveryMember(reachableLibraries(listed->get()), declaredClasses(listed->get()), true);
    for (const auto& [path, owner] : census.undeclared)
        ADD_FAILURE() << path << " is handed out but was not declared in a table (of " << owner << ")";
    EXPECT_GT(census.calls, 10'000);
    RecordProperty("calls", census.calls);
    RecordProperty("stops", census.stops);
    std::cout << census.calls << " calls, " << census.stops << " states stopped\n";
}

// A member that makes a function of its own as it runs: it gives it back, hands it to a callback, or hides it in the
// metatable of a table that it gives; each a function of its own, so that each is found where it is given.
template <int kind>
int undeclaredOfKind(lua_State* state) {
    lua_pushinteger(state, kind);
    return 1;
}
int leakUndeclared(lua_State* state) {
    lua_pushcfunction(state, undeclaredOfKind<1>);
    return 1;
}
int handUndeclared(lua_State* state) {
    if (lua_isfunction(state, 1)) {
        lua_pushvalue(state, 1);
        lua_pushcfunction(state, undeclaredOfKind<2>);
        lua_call(state, 1, 0);
    }
    return 0;
}
int hideUndeclared(lua_State* state) {
    lua_newtable(state);
    lua_newtable(state);
    lua_pushcfunction(state, undeclaredOfKind<3>);
    lua_setfield(state, -2, "__call");
    lua_setmetatable(state, -2);
    return 1;
}
constexpr Member kProbeMembers[] = {
    {"leak", leakUndeclared, kReads, kFree},
    {"handOver", handUndeclared, kReads, kFree},
    {"hide", hideUndeclared, kReads, kFree},
};
constexpr Declaration kProbe{"census_probe", Declaration::Of::module, kProbeMembers};

TEST_F(ScriptTest, TheCensusNamesAFunctionThatAMemberMakesWithoutARow) {
    const Census census = callEveryMember({"census_probe"}, {"{}", "{}", "{}"}, false,
                                          [](lua_State* state) { declareModule(state, kProbe); });
    for (const char* found : {"census_probe.leak → result 1", "census_probe.handOver → callback argument 1",
                              "census_probe.hide → result 1<metatable>.__call"})
        EXPECT_TRUE(census.undeclared.contains(found)) << found;
    std::string all;
    for (const auto& [path, owner] : census.undeclared)
        all += path + "; ";
    EXPECT_EQ(census.undeclared.size(), 3U) << all;
}

// The section of the package guide that lists what a package may use, and the one of what is withheld.
std::pair<std::string, std::string> guideSections() {
    std::ifstream file(VOSA_DOCS "/packages.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::string guide = text.str();
    const auto start = guide.find("## What a package may use");
    const auto end = guide.find("\n## ", start + 1);
    const auto withheld = guide.find("Of the app's other modules, these are withheld");
    const auto withheldEnd = guide.find("\n\n", guide.find("\n- ", withheld));
    return {guide.substr(start, end - start), guide.substr(withheld, withheldEnd - withheld)};
}

// The names in backquotes, each a module's: those that stand for only a part of a module (`jsonfile`'s `save`, a
// `togglebutton` of one kind) are left out when asked.
std::set<std::string> quotedNames(const std::string& text, bool leaveOutParts = false) {
    std::set<std::string> names;
    static const std::regex quoted("`([a-z_0-9]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it) {
        const auto at = static_cast<std::size_t>(it->position());
        const auto after = at + static_cast<std::size_t>(it->length());
        const bool part = text.compare(after, 2, "'s") == 0 || (at >= 2 && text.compare(at - 2, 2, "a ") == 0);
        if (!leaveOutParts || !part)
            names.insert((*it)[1]);
    }
    return names;
}

// The guide names every module that a package may require, and each that it names as withheld is not bound.
TEST_F(ScriptTest, ThePackageGuideAgreesWithTheDeclaredModules) {
    const auto [usable, withheld] = guideSections();
    ASSERT_FALSE(usable.empty());
    ASSERT_FALSE(withheld.empty());
    const auto named = quotedNames(usable);
    const auto names = runtime.moduleNames();
    for (const std::string& module : names)
        EXPECT_TRUE(named.contains(module)) << module << " is bound but the guide does not list it";
    const auto state = runtime.openState();
    for (const DeclaredMember& member : declaredMembers(state->get())) {
        if (member.of == Declaration::Of::module) {
            EXPECT_TRUE(named.contains(member.owner)) << member.owner << " is declared but the guide does not list it";
        }
    }
    // Each line names what it withholds before its colon, and then those that live on it, each with a reason in
    // brackets.
    std::set<std::string> withheldNames;
    std::string_view rest = withheld;
    for (auto next = rest.find("\n- "); next != std::string_view::npos; next = rest.find("\n- ")) {
        rest.remove_prefix(next + 3);
        const std::string line(rest.substr(0, rest.find("\n- ")));
        withheldNames.merge(quotedNames(line.substr(0, line.find(": ")), true));
        static const std::regex reasoned("`([a-z_0-9]+)` \\(");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), reasoned); it != std::sregex_iterator(); ++it)
            withheldNames.insert((*it)[1]);
    }
    EXPECT_FALSE(withheldNames.empty());
    for (const std::string& module : withheldNames)
        EXPECT_FALSE(std::ranges::count(names, module)) << module << " is withheld but bound";
    EXPECT_FALSE(withheldNames.contains("keyboard")) << "no module of that name is withheld any more";
}

// The guide's table of members names, in the row of each module, every function that the module is declared with.
TEST_F(ScriptTest, ThePackageGuideListsEachDeclaredFunctionOfAModule) {
    std::ifstream file(VOSA_DOCS "/packages.md");
    std::map<std::string, std::string> rows; // each module named in a row's first cell, and the rest of the row
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with("| `"))
            continue;
        const auto cell = line.find(" | ", 2);
        for (const std::string& module : quotedNames(line.substr(0, cell)))
            rows[module] += line.substr(cell);
    }
    ASSERT_FALSE(rows.empty());
    const auto state = runtime.openState();
    for (const DeclaredMember& member : declaredMembers(state->get())) {
        if (member.of != Declaration::Of::module)
            continue;
        ASSERT_TRUE(rows.contains(member.owner)) << member.owner << " has no row in the table of members";
        EXPECT_THAT(rows[member.owner], testing::HasSubstr("`" + member.name + "`"))
            << member.owner << "." << member.name << " is declared but not in its module's row";
    }
}

} // namespace
} // namespace vosa::script
