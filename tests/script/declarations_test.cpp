#include "lua/class.h"
#include "lua/state.h"
#include "script/declaration.h"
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
            for (lua_pushnil(state_); lua_next(state_, index); lua_pop(state_, 1)) {
                // A handle's finaliser is the collector's to call; no package reaches a class's metatable.
                if (lua_type(state_, -2) == LUA_TSTRING && std::string_view(lua_tostring(state_, -2)) == "__gc" &&
                    path.starts_with("class ") && path.find('.') == std::string::npos)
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
