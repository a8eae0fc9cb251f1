#include "lua/state.h"

#include <lua.hpp>

namespace vosa::lua {
namespace {

// Its address is the registry's key for the life token, a userdata that ends its pointer when it is collected.
constexpr char kLife = 0;

// The key of a userdata that holds the state's Entry.
constexpr char kEntry = 0;

Entry entryOf(lua_State* state) {
    const Entry* entry = lua_rawgetp(state, LUA_REGISTRYINDEX, &kEntry) == LUA_TUSERDATA
                             ? static_cast<const Entry*>(lua_touserdata(state, -1))
                             : nullptr;
    const Entry found = entry ? *entry : nullptr;
    lua_pop(state, 1);
    return found;
}

using Token = std::shared_ptr<void>;

int endLife(lua_State* state) {
    static_cast<Token*>(lua_touserdata(state, 1))->reset();
    return 0;
}

struct Protected {
    void (*function)(lua_State*, void*);
    void* context;
};

int runProtected(lua_State* state) {
    const auto* call = static_cast<const Protected*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    call->function(state, call->context);
    return 0;
}

int addTraceback(lua_State* state) {
    luaL_traceback(state, state, luaL_tolstring(state, 1, nullptr), 1);
    return 1;
}

} // namespace

State::State() : state_(luaL_newstate()) {
    auto* token = new (lua_newuserdatauv(state_, sizeof(Token), 0)) Token(std::make_shared<char>());
    (void)token;
    lua_newtable(state_);
    lua_pushcfunction(state_, endLife);
    lua_setfield(state_, -2, "__gc");
    lua_setmetatable(state_, -2);
    lua_rawsetp(state_, LUA_REGISTRYINDEX, &kLife);
}

void State::close() {
    if (state_)
        lua_close(std::exchange(state_, nullptr));
}

Life::Life(lua_State* state) {
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &kLife) == LUA_TUSERDATA) {
        token = *static_cast<Token*>(lua_touserdata(state, -1));
        tracked = true;
    }
    lua_pop(state, 1);
}

void setEntry(lua_State* state, Entry entry) {
    *static_cast<Entry*>(lua_newuserdatauv(state, sizeof(Entry), 0)) = entry;
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kEntry);
}

Result<> protect(lua_State* state, void (*function)(lua_State*, void*), void* context) {
    const Entry entry = entryOf(state);
    const std::shared_ptr<void> entered = entry ? entry(state) : nullptr;
    Protected call{function, context};
    const int top = lua_gettop(state);
    lua_pushcfunction(state, addTraceback);
    lua_pushcfunction(state, runProtected);
    lua_pushlightuserdata(state, &call);
    const bool failed = lua_pcall(state, 1, 0, top + 1) != LUA_OK;
    std::string error = failed ? lua_tostring(state, -1) ? lua_tostring(state, -1) : "error" : "";
    lua_settop(state, top);
    if (failed)
        return tl::unexpected(std::move(error));
    return {};
}

} // namespace vosa::lua
