/*
 * Keeps script values alive from C++ by holding each in a slot of the Lua registry, which all
 * copies of a Value share and the last of them frees. Each use asks the slot's Life first, so that
 * a value that outlives its state pushes nil, calls nothing and frees nothing.
 */
#include "lua/value.h"

#include "lua/state.h"

#include <lua.hpp>

namespace vosa::lua {

struct Value::Reference {
    Reference(lua_State* state, int index) : life(state) {
        lua_pushvalue(state, index);
        slot = luaL_ref(state, LUA_REGISTRYINDEX);
        // The caller may be a coroutine that ends long before the value does.
        lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
        mainThread = lua_tothread(state, -1);
        lua_pop(state, 1);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    ~Reference() {
        if (life.isOpen())
            luaL_unref(mainThread, LUA_REGISTRYINDEX, slot);
    }

    Life life;
    lua_State* mainThread;
    int slot;
};

Value::Value(lua_State* state, int index)
    : reference_(lua_isnoneornil(state, index) ? nullptr : std::make_shared<Reference>(state, index)) {}

// A slot number means something only in its own registry, so `state` must be a thread of the Lua
// state that the value came from.
void Value::push(lua_State* state) const {
    if (reference_ && reference_->life.isOpen())
        lua_rawgeti(state, LUA_REGISTRYINDEX, reference_->slot);
    else
        lua_pushnil(state);
}

lua_State* Value::state() const {
    return reference_ && reference_->life.isOpen() && !isStopped(reference_->mainThread) ? reference_->mainThread
                                                                                         : nullptr;
}

Result<bool> Value::call(int (*pushArguments)(lua_State*, void*), void* context) const {
    lua_State* main = state();
    if (!main)
        return false;
    bool truth = false;
    const auto called = protect(main, [&](lua_State* inner) {
        // lua_call wants the function below its arguments, so it goes first. A function that
        // returns nothing still leaves one nil, which reads as false.
        push(inner);
        const int count = pushArguments(inner, context);
        lua_call(inner, count, 1);
        truth = lua_toboolean(inner, -1);
    });
    if (!called)
        return failure(called);
    return truth;
}

} // namespace vosa::lua
