#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// A key of the list as a table has it: a number with no fraction is that whole number, and any other key is none.
lua_Integer positionKey(lua_State* state, int index) {
    int whole = 0;
    const lua_Integer position = lua_type(state, index) == LUA_TNUMBER ? lua_tointegerx(state, index, &whole) : 0;
    return whole ? position : 0;
}

// The child at a position counted from 1, or nil.
int childAt(lua_State* state) {
    const Node& node = *lua::get<ChildList>(state, 1).node;
    const lua_Integer position = positionKey(state, 2);
    if (position < 1 || position > static_cast<lua_Integer>(node.children().size()))
        return lua_pushnil(state), 1;
    lua::push(state, node.children()[static_cast<std::size_t>(position) - 1]);
    return 1;
}

// A node may go at a position of the list or just after its end, and nil takes out the last one, so that the list has
// no holes. Nil anywhere beyond the list changes nothing, as in a table.
int setChildAt(lua_State* state) {
    Node& node = *lua::get<ChildList>(state, 1).node;
    const auto count = static_cast<lua_Integer>(node.children().size());
    if (lua_isnil(state, 3)) {
        const lua_Integer position = positionKey(state, 2);
        lua::require(position < 1 || position >= count, "only the last child may be set to nil");
        if (count > 0 && position == count) {
            checkPlacement(state, node, *node.children().back(), Change::takeOff);
            node.detachAt(static_cast<std::size_t>(count) - 1);
        }
        return 0;
    }
    const auto position = lua::checked<lua_Integer>(state, 2, {1, count + 1});
    const auto child = childArgument(state, 3);
    checkPlacement(state, node, *child);
    if (position <= count)
        checkPlacement(state, node, *node.children()[static_cast<std::size_t>(position) - 1], Change::takeOff);
    node.setChild(static_cast<std::size_t>(position) - 1, child);
    return 0;
}

int childCount(lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(lua::get<ChildList>(state, 1).node->children().size()));
    return 1;
}

int nextChild(lua_State* state) {
    const lua_Integer position = luaL_optinteger(state, 2, 0) + 1;
    lua_pushinteger(state, position);
    lua_pushinteger(state, position);
    childAt(state);
    if (lua_isnil(state, -1))
        return 1;
    lua_replace(state, -2);
    return 2;
}

constexpr Member kNextChild = {"next", nextChild, Access::reads, kFree, Kind::handedOut};

int childPairs(lua_State* state) {
    pushDeclared(state, kNextChild);
    lua_pushvalue(state, 1);
    lua_pushinteger(state, 0);
    return 3;
}

constexpr Member kChildList[] = {
    {"__index", childAt, kReads, kFree, kMeta},
    {"__newindex", setChildAt, Access::places, kSized, kMeta},
    {"__len", childCount, kReads, kFree, kMeta},
    {.name = "__pairs",
     .function = childPairs,
     .access = kReads,
     .cost = kFree,
     .kind = kMeta,
     .handsOut = &kNextChild},
};

} // namespace

void declareChildrenClass(lua_State* state) {
    declareClass<ChildList>(state, "children", kChildList);
}

} // namespace vosa::script::types
