#include "script/declaration.h"

#include "base/rates.h"
#include "base/resource_account.h"
#include "lua/state.h"
#include "scene/asset_source.h"
#include "scene/node.h"

#include <fmt/format.h>

#include <vector>

namespace vosa::script {
namespace {

// The registry's key of the list of the declarations made in the state, each a light userdata, in order.
constexpr char kDeclarations = 0;
// The registry's key of the table from each plain member's light function to its row.
constexpr char kPlainRows = 0;

const Member& rowOf(lua_State* state) {
    return *static_cast<const Member*>(lua_touserdata(state, lua_upvalueindex(1)));
}

// The object that a member's access is checked on: the one that it is called on, or for a function that a member
// handed out, the one that it keeps.
int subjectOf(const Member& member) {
    return member.kind == Kind::handedOut ? ownUpvalue(1) : 1;
}

// While the member runs on a node that the package did not make, nothing is charged to the package's account: what the
// node's handlers make is the app's. On the package's own node it changes nothing.
class AppsOwnCode {
public:
    AppsOwnCode(lua_State* state, int subject)
        : account_(othersNode(state, subject) ? nullptr : ResourceAccount::current()) {}

private:
    static bool othersNode(lua_State* state, int subject) {
        const auto* node = static_cast<const scene::Node*>(lua::toObject(state, subject, lua::typeOf<scene::Node>));
        return node && !isOwn(*node);
    }

    ResourceAccount::Scope account_;
};

// Whether the value at the stack index is a node that the package did not make, or a record of one, frozen as it was
// read.
bool isOthers(lua_State* state, int index) {
    const auto* node = static_cast<const scene::Node*>(lua::toObject(state, index, lua::typeOf<scene::Node>));
    return node ? !isOwn(*node) : lua::isFrozen(state, index);
}

// Whether the member may run by the rule of ownership: its object, for `changesOwn`, and each argument that its row
// names as one that must be the package's own.
bool mayRun(lua_State* state, const Member& member) {
    if (member.access == Access::changesOwn && isOthers(state, subjectOf(member)))
        return false;
    for (int position = 1; position <= 8; ++position) {
        const bool named = (member.owned >> (position - 1) & 1U) != 0;
        const int index = member.kind == Kind::handedOut && position == 1 ? ownUpvalue(1) : position;
        if (named && isOthers(state, index))
            return false;
    }
    return true;
}

// Spends the row's instructions from the budget before its function runs.
void spend(lua_State* state, const Cost& cost) {
    if (const Cost::Sizer sizer = cost.sizer())
        lua::spend(state, sizer(state));
    else if (cost.instructions() > 0)
        lua::spend(state, cost.instructions());
}

// Every declared function but a plain one is this closure, whose one upvalue is its row: the row's access and cost are
// applied before its function runs, on the same frame, so that an argument's error names the function as a script
// calls it.
int runMember(lua_State* state) {
    const Member& member = rowOf(state);
    try {
        switch (member.access) {
        case Access::reads:
        case Access::hooks: break;
        case Access::changesOwn:
        case Access::places:
            if (!mayRun(state, member))
                return luaL_error(state, "%s", refusal(member.refused));
            break;
        case Access::runsAsApp: {
            spend(state, member.cost);
            const AppsOwnCode own(state, subjectOf(member));
            return member.function(state);
        }
        case Access::usesAppAssets: {
            spend(state, member.cost);
            const scene::AssetScope appAssets(nullptr);
            return member.function(state);
        }
        }
        spend(state, member.cost);
        return member.function(state);
    } catch (const MemoryRefused&) {
        lua::raiseRefusal(state);
    } catch (const std::exception& error) {
        return luaL_error(state, "%s", error.what());
    }
}

// A plain member's function is its own value: the state keeps its row under it, for `rowOfFunction`. One function
// is one row's, or the row could not be told.
void pushPlain(lua_State* state, const Member& member) {
    lua::pushRegistryTable(state, &kPlainRows);
    lua_pushcfunction(state, member.function);
    if (lua_rawget(state, -2) == LUA_TLIGHTUSERDATA && lua_touserdata(state, -1) != &member)
        throw std::logic_error(fmt::format("the plain member {} has another row's function", member.name));
    lua_pop(state, 1);
    lua_pushcfunction(state, member.function);
    lua_pushlightuserdata(state, const_cast<Member*>(&member));
    lua_rawset(state, -3);
    lua_pop(state, 1);
    lua_pushcfunction(state, member.function);
}

void pushMember(lua_State* state, const Member& member, int upvalues = 0) {
    if (member.plain) {
        if (upvalues > 0)
            throw std::logic_error(fmt::format("the plain member {} keeps no values", member.name));
        return pushPlain(state, member);
    }
    lua_pushlightuserdata(state, const_cast<Member*>(&member));
    lua_insert(state, -upvalues - 1);
    lua_pushcclosure(state, runMember, 1 + upvalues);
}

void remember(lua_State* state, const Declaration& declaration) {
    lua::pushRegistryTable(state, &kDeclarations);
    lua_pushlightuserdata(state, const_cast<Declaration*>(&declaration));
    lua_rawseti(state, -2, luaL_len(state, -2) + 1);
    lua_pop(state, 1);
}

int openModule(lua_State* state) {
    const auto& module = *static_cast<const Declaration*>(lua_touserdata(state, lua_upvalueindex(1)));
    lua_createtable(state, 0, static_cast<int>(module.members.size()));
    for (const Member& member : module.members) {
        pushMember(state, member);
        lua_setfield(state, -2, member.name);
    }
    if (module.onOpen)
        module.onOpen(state, lua_gettop(state));
    return 1;
}

lua::detail::Member memberKind(Kind kind) {
    switch (kind) {
    case Kind::function:
    case Kind::method: return lua::detail::Member::method;
    case Kind::getter: return lua::detail::Member::getter;
    case Kind::setter: return lua::detail::Member::setter;
    case Kind::metamethod: return lua::detail::Member::metamethod;
    case Kind::handedOut: break;
    }
    return lua::detail::Member::method;
}

} // namespace

std::string Cost::describe() const {
    if (isSized())
        return "sized";
    if (sizer_)
        return "from its arguments";
    return "fixed " + std::to_string(instructions_);
}

void declareModule(lua_State* state, const Declaration& module) {
    remember(state, module);
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushlightuserdata(state, const_cast<Declaration*>(&module));
    lua_pushcclosure(state, openModule, 1);
    lua_setfield(state, -2, module.name);
    lua_pop(state, 1);
}

void declareLibrary(lua_State* state, const Declaration& library) {
    remember(state, library);
    lua_pushglobaltable(state);
    if (std::string_view(library.name) != LUA_GNAME) {
        lua_getfield(state, -1, library.name);
        lua_remove(state, -2);
    }
    const int table = lua_gettop(state);
    for (const Member& member : library.members) {
        const bool meta = member.kind == Kind::metamethod;
        if (meta && !lua_getmetatable(state, table)) {
            lua_newtable(state);
            lua_pushvalue(state, -1);
            lua_setmetatable(state, table);
        }
        const int into = lua_gettop(state);
        if (member.plain) {
            pushMember(state, member);
        } else {
            lua_pushstring(state, member.name);
            lua_rawget(state, into);
            pushMember(state, member, 1);
        }
        lua_pushstring(state, member.name);
        lua_insert(state, -2);
        lua_rawset(state, into);
        if (meta)
            lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

void declareMembers(lua_State* state, const lua::Type& type, const Declaration& declaration) {
    remember(state, declaration);
    for (const Member& member : declaration.members) {
        pushMember(state, member);
        lua::detail::addMember(state, type, memberKind(member.kind), member.name);
    }
}

// A declared function runs on the frame of its closure, whose upvalue is its row; no other bound function has a light
// userdata there, and a plain one has no upvalue.
const Member& runningMember(lua_State* state) {
    if (lua_type(state, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA)
        luaL_error(state, "only a declared function has a row");
    return rowOf(state);
}

bool isDeclared(lua_State* state, int index) {
    return rowOfFunction(state, index) != nullptr;
}

void pushDeclared(lua_State* state, const Member& member, int upvalues) {
    pushMember(state, member, upvalues);
}

const Member* rowOfFunction(lua_State* state, int index) {
    const lua_CFunction function = lua_tocfunction(state, index);
    if (!function)
        return nullptr;
    index = lua_absindex(state, index);
    if (function == runMember) {
        lua_getupvalue(state, index, 1);
    } else {
        // A plain member's function is a light one, which keeps no values.
        if (lua_getupvalue(state, index, 1) || lua_rawgetp(state, LUA_REGISTRYINDEX, &kPlainRows) != LUA_TTABLE) {
            lua_pop(state, 1);
            return nullptr;
        }
        lua_pushvalue(state, index);
        lua_rawget(state, -2);
        lua_remove(state, -2);
    }
    const auto* row = static_cast<const Member*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return row;
}

std::vector<DeclaredMember> declaredMembers(lua_State* state) {
    std::vector<DeclaredMember> members;
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &kDeclarations) == LUA_TTABLE) {
        for (lua_Integer at = 1; lua_rawgeti(state, -1, at) == LUA_TLIGHTUSERDATA; ++at) {
            const auto& declaration = *static_cast<const Declaration*>(lua_touserdata(state, -1));
            lua_pop(state, 1);
            for (const Member& member : declaration.members)
                members.push_back({declaration.name, declaration.of, member.name, member.kind, member.access,
                                   member.cost, member.function, &member});
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
    return members;
}

const char* nameOf(Access access) {
    switch (access) {
    case Access::reads: return "reads";
    case Access::changesOwn: return "changes its own";
    case Access::runsAsApp: return "runs as the app";
    case Access::usesAppAssets: return "uses the app's assets";
    case Access::hooks: return "hooks";
    case Access::places: return "places";
    }
    return "?";
}

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::function: return "function";
    case Kind::method: return "method";
    case Kind::getter: return "getter";
    case Kind::setter: return "setter";
    case Kind::metamethod: return "metamethod";
    case Kind::handedOut: return "handed out";
    }
    return "?";
}

bool isOwn(const scene::Node& node) {
    const ResourceAccount* account = ResourceAccount::current();
    return !account || node.madeFor(*account);
}

const char* refusal(Change asked) {
    switch (asked) {
    case Change::change: return "a package may change only the nodes that it made";
    case Change::place: return "a package may place only the nodes that it made";
    case Change::takeOff: return "a package may take off only the nodes that it made";
    case Change::remove: return "a package may remove only the nodes that it made";
    case Change::unload: return "a package may unload only the nodes that it made";
    }
    return "a package may change only the nodes that it made";
}

const char* refusedChange(lua_State* state, int index) {
    return isOthers(state, index) ? refusal(Change::change) : nullptr;
}

void checkPlacement(lua_State* state, const scene::Node& holder, const scene::Node& node, Change asked) {
    lua::require(isOwn(node), refusal(asked));
    if (asked != Change::place)
        return;
    std::int64_t looked = 0;
    int depth = 0;
    for (const scene::Node* above = &holder; above; above = above->holder()) {
        ++depth;
        ++looked;
    }
    std::vector<std::pair<const scene::Node*, int>> pending{{&node, 1}};
    bool tooDeep = false;
    bool holdsHolder = false;
    while (!pending.empty() && !tooDeep && !holdsHolder) {
        const auto [next, level] = pending.back();
        pending.pop_back();
        ++looked;
        tooDeep = depth + level > rates::kDeepestTree;
        holdsHolder = next == &holder;
        for (const auto& below : next->children())
            pending.emplace_back(below.get(), level + 1);
    }
    lua::spend(state, looked * rates::kInstructionsPerNode);
    lua::require(!holdsHolder, "a node cannot be placed below itself");
    if (tooDeep)
        throw lua::Error(fmt::format("a tree of nodes may be at most {} deep", rates::kDeepestTree));
}

} // namespace vosa::script
