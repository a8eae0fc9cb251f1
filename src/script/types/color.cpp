#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

int readChannel(lua_State* state) {
    const auto* color = static_cast<Color*>(lua::checkObject(state, 1, lua::typeOf<Color>));
    const auto channel = lua::channelOf(state, 2);
    channel ? lua::pushNumber(state, color->*channel) : lua_pushnil(state);
    return 1;
}

int writeChannel(lua_State* state) {
    auto* color = static_cast<Color*>(lua::checkObject(state, 1, lua::typeOf<Color>));
    const auto channel = lua::channelOf(state, 2);
    luaL_argcheck(state, channel != nullptr, 2, "a colour has red, green and blue");
    color->*channel = luaL_checknumber(state, 3);
    return 0;
}

// The record that a node's colour member gives. One of a node that the package did not make is frozen as it is read,
// and refuses every change.
constexpr Member kColor[] = {
    {"__index", readChannel, kReads, kFree, kMeta},
    {"__newindex", writeChannel, kOwn, kFree, kMeta},
};

} // namespace

void declareColorClass(lua_State* state) {
    declareMetatable<Color>(state, "color", kColor);
}

} // namespace vosa::script::types
