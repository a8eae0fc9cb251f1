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

// Instructions run between two looks at the budget.
constexpr int kHookInterval = 10000;

// What a state's calls from C++ may still do.
struct Budget {
    std::int64_t instructions = 0; // for each call; none is counted while it is 0
    std::int64_t left = 0;
    int depth = 0; // of calls from C++ within calls from C++
    bool stopped = false;
    Callback<void()> whenStopped;
};

using Token = std::shared_ptr<Budget>;

int endLife(lua_State* state) {
    static_cast<Token*>(lua_touserdata(state, 1))->reset();
    return 0;
}

// Null for a state that no State owns.
Budget* budgetOf(lua_State* state) {
    const Token* token = lua_rawgetp(state, LUA_REGISTRYINDEX, &kLife) == LUA_TUSERDATA
                             ? static_cast<const Token*>(lua_touserdata(state, -1))
                             : nullptr;
    lua_pop(state, 1);
    return token ? token->get() : nullptr;
}

// Once the budget is spent, every instruction fails, so that a script that catches the error cannot go on.
void countInstructions(lua_State* state, lua_Debug*) {
    Budget* budget = budgetOf(state);
    if (!budget)
        return;
    if (!budget->stopped) {
        budget->left -= kHookInterval;
        if (budget->left > 0)
            return;
        budget->stopped = true;
        lua_sethook(state, countInstructions, LUA_MASKCOUNT, 1);
    }
    luaL_error(state, "the script ran past its %I instructions and was stopped",
               static_cast<LUA_INTEGER>(budget->instructions));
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

Result<> callProtected(lua_State* state, void (*function)(lua_State*, void*), void* context) {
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

} // namespace

State::State() : state_(luaL_newstate()) {
    auto* token = new (lua_newuserdatauv(state_, sizeof(Token), 0)) Token(std::make_shared<Budget>());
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

void State::limitInstructions(std::int64_t instructions) {
    budgetOf(state_)->instructions = instructions;
    // New coroutines take the hook of the thread that makes them.
    lua_sethook(state_, countInstructions, LUA_MASKCOUNT, kHookInterval);
}

void State::whenStopped(Callback<void()> stopped) {
    budgetOf(state_)->whenStopped = std::move(stopped);
}

bool isStopped(lua_State* state) {
    const Budget* budget = budgetOf(state);
    return budget && budget->stopped;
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
    Budget* budget = budgetOf(state);
    if (budget && budget->stopped)
        return tl::unexpected(std::string("the script has been stopped"));
    const bool outermost = budget && budget->depth++ == 0;
    if (outermost && budget->instructions > 0) {
        budget->left = budget->instructions;
        lua_sethook(state, countInstructions, LUA_MASKCOUNT, kHookInterval);
    }
    const Result<> called = callProtected(state, function, context);
    if (budget)
        --budget->depth;
    if (outermost && budget->stopped)
        std::exchange(budget->whenStopped, {})();
    return called;
}

} // namespace vosa::lua
