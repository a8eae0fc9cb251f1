#include "lua/state.h"
#include "script/types/shared.h"
#include "script/types/types.h"

// What `coroutine` runs differently for a package: resuming and closing a coroutine, and the function that `wrap`
// gives, run on the coroutine as the thread that a spent budget stops. The rest is the library's own.
namespace vosa::script::types {
namespace {

// `coroutine.resume` and `coroutine.close`, which run the coroutine's code, or its closing handlers, on it: while they
// do, it is the thread that a spent budget stops.
int runningCoroutine(lua_State* state) {
    lua_State* thread = lua_tothread(state, 1);
    if (!thread)
        return catching(state);
    const lua::RunningThread resumed(state, thread);
    return catching(state);
}

// The function that `coroutine.wrap` gives, as the library's, except that the coroutine's pending `__close` handlers
// are left alone once the budget is spent in it: Lua would run them with the hook off, where nothing stops them.
int resumeWrapped(lua_State* state) {
    lua_State* thread = lua_tothread(state, ownUpvalue(1));
    const int count = lua_gettop(state);
    if (!lua_checkstack(thread, count))
        return luaL_error(state, "too many arguments to resume");
    lua_xmove(state, thread, count);
    int results = 0;
    int status = [&] {
        const lua::RunningThread resumed(state, thread);
        return lua_resume(thread, state, count, &results);
    }();
    if (status == LUA_OK || status == LUA_YIELD) {
        if (!lua_checkstack(state, results + 1)) {
            lua_pop(thread, results);
            return luaL_error(state, "too many results to resume");
        }
        lua_xmove(thread, state, results);
        return results;
    }
    lua_xmove(thread, state, 1);
    lua::spend(state, 0);
    status = lua_status(thread);
    if (status != LUA_OK && status != LUA_YIELD) {
        const lua::RunningThread closing(state, thread);
        status = lua_resetthread(thread);
        lua_pop(state, 1);
        lua_xmove(thread, state, 1);
    }
    if (status != LUA_ERRMEM && lua_type(state, -1) == LUA_TSTRING) {
        luaL_where(state, 1);
        lua_insert(state, -2);
        lua_concat(state, 2);
    }
    return lua_error(state);
}

constexpr Member kResumeWrapped = {"wrapped", resumeWrapped, Access::reads, kFree, Kind::handedOut};

int wrap(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    lua_State* thread = lua_newthread(state);
    lua_pushvalue(state, 1);
    lua_xmove(state, thread, 1);
    pushDeclared(state, kResumeWrapped, 1);
    return 1;
}

constexpr Member kCoroutine[] = {
    {"resume", runningCoroutine, kReads, kFree},
    {"close", runningCoroutine, kReads, kFree},
    {.name = "wrap", .function = wrap, .access = kReads, .cost = kFree, .handsOut = &kResumeWrapped},
};

} // namespace

const Declaration kCoroutineDeclaration{LUA_COLIBNAME, Declaration::Of::library, kCoroutine};

} // namespace vosa::script::types
