#include "lua/value.h"

#include <lua.hpp>

namespace vosa::lua {

struct Value::Reference {
    Reference(lua_State* state, int index) {
        lua_pushvalue(state, index);
        slot = luaL_ref(state, LUA_REGISTRYINDEX);
        // The caller may be a coroutine that ends long before the value does.
        lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
        mainThread = lua_tothread(state, -1);
        lua_pop(state, 1);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    ~Reference() { luaL_unref(mainThread, LUA_REGISTRYINDEX, slot); }

    lua_State* mainThread;
    int slot;
};

Value::Value(lua_State* state, int index)
    : reference_(lua_isnoneornil(state, index) ? nullptr : std::make_shared<Reference>(state, index)) {}

void Value::push(lua_State* state) const {
    if (reference_)
        lua_rawgeti(state, LUA_REGISTRYINDEX, reference_->slot);
    else
        lua_pushnil(state);
}

} // namespace vosa::lua
