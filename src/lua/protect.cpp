#include "lua/protect.h"

#include "lua/budget.h"

#include <fmt/format.h>

#include <string>

namespace vosa::lua {
namespace {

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

Result<> callProtected(lua_State* state, Entry entry, void (*function)(lua_State*, void*), void* context) {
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

constexpr const char* kSkipped = "the frame's budget for scripts is spent; the call waits for the next frame";

} // namespace

void setEntry(lua_State* state, Entry entry) {
    if (Budget* budget = budgetOf(state)) {
        budget->entry = entry;
        return;
    }
    *static_cast<Entry*>(lua_newuserdatauv(state, sizeof(Entry), 0)) = entry;
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kEntry);
}

Result<> protect(lua_State* state, void (*function)(lua_State*, void*), void* context) {
    Budget* budget = budgetOf(state);
    if (budget && budget->stopped)
        return tl::unexpected(std::string("the script has been stopped"));
    const bool outermost = budget && budget->depth++ == 0;
    const bool first = runningCount() == 0;
    if (outermost) {
        if (first)
            budget->renew();
        // The state that spent the period's budget is stopped in its call; the calls that come after it in the period,
        // of any state, are skipped, and run again in the next.
        if (first && budget->isPeriodSpent()) {
            --budget->depth;
            return tl::unexpected(std::string(kSkipped));
        }
        budget->memory->inCall = true;
    }
    if (!enterThread(state)) {
        if (budget)
            --budget->depth;
        return tl::unexpected(std::string("too many calls into scripts within one another"));
    }
    Watched* watched = first ? watchedPeriod() : nullptr;
    if (watched)
        enterCall(*watched);
    // A period whose time ran out in an earlier call stops this one at its first instruction.
    if (budget && budget->time > Processor::zero() && Budget::isExpired())
        interrupt(state);
    Result<> called = [&] {
        const ResourceAccount::Scope charged(budget ? budget->memory : nullptr);
        return callProtected(state, budget ? budget->entry : entryOf(state), function, context);
    }();
    if (watched)
        leaveCall(*watched);
    leaveThread();
    if (budget)
        --budget->depth;
    if (!outermost)
        return called;
    Memory& memory = *budget->memory;
    memory.inCall = false;
    if (!budget->stopped && memory.ranOut())
        budget->stopped = Stop::memory;
    if (!budget->stopped && budget->time > Processor::zero() && Budget::isExpired())
        budget->stopped = Stop::time;
    if (budget->stopped) {
        // Lua's own word for a failed allocation does not say which limit it was; and a call that ended just as its
        // time did has failed too.
        const std::string reason = budget->describe(*budget->stopped);
        if (called)
            called = tl::unexpected(reason);
        else if (called.error().find(reason) == std::string::npos)
            called = tl::unexpected(fmt::format("{}: {}", reason, called.error()));
        std::exchange(budget->whenStopped, {})(*budget->stopped);
    }
    return called;
}

} // namespace vosa::lua
