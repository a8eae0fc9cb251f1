/*
 * Gives a package's script the content size, the `instance` node and the movement settings of a
 * `Scroller`. The size crosses as a table of `width` and `height`, so it has its own pair of Lua
 * functions, while the other settings go through the shared templates.
 */
#include "script/types/shared.h"
#include "script/types/types.h"
#include "widgets/containers/scrollable.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

int contentsize(lua_State* state) {
    pushSize(state, lua::get<Scroller>(state, 1).contentsize);
    return 1;
}

// Replaces the whole size. A table that lacks either number raises an error before the assignment,
// so the old size stays.
int setContentsize(lua_State* state) {
    auto& list = lua::get<Scroller>(state, 1);
    luaL_checktype(state, 2, LUA_TTABLE);
    lua_getfield(state, 2, "width");
    lua_getfield(state, 2, "height");
    // `width` was pushed first, so it lies at -2 under `height`.
    list.contentsize = {luaL_checknumber(state, -2), luaL_checknumber(state, -1)};
    return 0;
}

std::shared_ptr<scene::Node> instanceOf(const Scroller& list) {
    return list.instance;
}

constexpr Member kScroller[] = {
    {"contentsize", contentsize, kReads, kFree, kGet},
    {"contentsize", setContentsize, kOwn, kFree, kSet},
    {"instance", bound<instanceOf>, kReads, kFree, kGet},
    {"movespeed", bound<valueOf<Scroller, &Scroller::movespeed>>, kReads, kFree, kGet},
    {"movespeed", bound<assignMember<Scroller, &Scroller::movespeed>>, kOwn, kFree, kSet},
    {"movethreshold", bound<valueOf<Scroller, &Scroller::movethreshold>>, kReads, kFree, kGet},
    {"movethreshold", bound<assignMember<Scroller, &Scroller::movethreshold>>, kOwn, kFree, kSet},
    {"swipespeed", bound<valueOf<Scroller, &Scroller::swipespeed>>, kReads, kFree, kGet},
    {"swipespeed", bound<assignMember<Scroller, &Scroller::swipespeed>>, kOwn, kFree, kSet},
};

} // namespace

void declareScrollerClass(lua_State* state) {
    declareNodeClass<Scroller, scene::Focusable>(state, "scroller", kScroller);
}

} // namespace vosa::script::types
