/*
 * Builds the table of the script module from the bind functions and keeps it, together with its
 * log, in the Lua registry.
 */
#include "physics/module.h"

#include "physics/binding.h"

namespace vosa::physics {
namespace {

constexpr const char* kModuleName = "box2d";

// The registry holds the log, so it lasts as long as the functions that point to it.
const Log& keep(lua_State* state, Log log) {
    lua::Class<Log>(state, "log");
    const auto kept = std::make_shared<Log>(std::move(log));
    lua::push(state, kept);
    // The log's own address is the key, so two logs cannot replace each other.
    lua_rawsetp(state, LUA_REGISTRYINDEX, kept.get());
    return *kept;
}

void pushNewModule(lua_State* state, const Log& log) {
    lua_newtable(state);
    lua::Table module(state);
    bindMath(module);
    bindCollision(module);
    bindProxies(module);
    bindShapes(module);
    bindBodies(module);
    bindWorld(module, log);
    bindJointDefs(module);
    bindJoints(module, log);
    bindRope(module);
}

} // namespace

void openBox2d(lua_State* state, Log log) {
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    // Later calls find the module here and leave the log they were given unused; the first one
    // stays.
    if (lua_getfield(state, -1, kModuleName) == LUA_TNIL) {
        lua_pop(state, 1);
        pushNewModule(state, keep(state, std::move(log)));
        lua_pushvalue(state, -1);
        lua_setfield(state, -3, kModuleName);
    }
    // Takes away the table of loaded modules, so that only the module is left on the stack.
    lua_remove(state, -2);
}

} // namespace vosa::physics
