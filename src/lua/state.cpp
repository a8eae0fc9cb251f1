#include "lua/state.h"

#include <fmt/format.h>
#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

namespace vosa::lua {

struct Memory {
    // A request to the allocator.
    struct Request {
        const void* block;
        std::size_t oldSize;
        std::size_t newSize;
        bool operator==(const Request&) const = default;
    };

    // Whether an allocation has failed for good, so that the state is to stop.
    bool ranOut() const { return refused || retry; }

    // Whether this much more would pass the limit.
    bool passes(std::size_t bytes) const {
        const std::size_t total = used + held;
        return inCall && limit > 0 && (total > limit || bytes > limit - total);
    }

    std::size_t used = 0;  // by Lua
    std::size_t held = 0;  // by C++ for the scripts
    std::size_t limit = 0; // none while 0
    bool inCall = false;   // limited only then
    bool refused = false;
    // Lua collects its garbage after a refusal and asks at once again, and only a refusal of that too is final. Where
    // it does not ask again, the refusal is final as well.
    std::optional<Request> retry;
};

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

// Instructions run between two looks at the budget: few enough that a run of costly ones, such as comparing or joining
// long texts, cannot hold the app for long between two looks.
constexpr int kHookInterval = 1000;

// Real time, not the host's clock: it bounds how long the app is held, and the host's clock stands still in a call.
using Clock = std::chrono::steady_clock;

// What a state's calls from C++ may still do.
struct Budget {
    std::int64_t instructions = 0;     // for each call; none is counted while it is 0
    std::chrono::milliseconds time{0}; // for each call; none is timed while it is 0
    std::int64_t left = 0;
    Clock::time_point deadline;
    int depth = 0; // of calls from C++ within calls from C++
    std::optional<Stop> stopped;
    Callback<void(Stop)> whenStopped;
    Memory* memory = nullptr;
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

std::string describe(const Budget& budget, Stop why) {
    switch (why) {
    case Stop::instructions:
        return fmt::format("the script ran past its {} instructions and was stopped", budget.instructions);
    case Stop::time: return fmt::format("the script ran past its {} ms and was stopped", budget.time.count());
    case Stop::memory:
        return fmt::format("the script ran past its {} MiB of memory and was stopped",
                           (budget.memory ? budget.memory->limit : 0) >> 20);
    case Stop::finaliser: return "the script set a finaliser ('__gc'), which it may not, and was stopped";
    }
    return "the script was stopped";
}

void countInstructions(lua_State* state, lua_Debug*);

// Once the state is stopped, every instruction fails, so that a script that catches the error cannot go on.
[[noreturn]] void raiseStopped(lua_State* state, const Budget& budget) {
    lua_sethook(state, countInstructions, LUA_MASKCOUNT, 1);
    luaL_error(state, "%s", describe(budget, *budget.stopped).c_str());
    std::abort(); // luaL_error does not return
}

void charge(lua_State* state, Budget& budget, std::int64_t instructions) {
    if (budget.depth == 0)
        return;
    if (!budget.stopped) {
        budget.left = instructions < budget.left ? budget.left - instructions : 0;
        if (budget.instructions > 0 && budget.left <= 0)
            budget.stopped = Stop::instructions;
        else if (budget.time.count() > 0 && Clock::now() >= budget.deadline)
            budget.stopped = Stop::time;
        else if (budget.memory->ranOut())
            budget.stopped = Stop::memory;
        else
            return;
    }
    raiseStopped(state, budget);
}

// Calls between two looks at the budget: a look costs about as much as a call.
constexpr unsigned kCallsPerLook = 8;

// A call looks only at the clock and the memory, so that a loop of costly calls into C, each one instruction, or C
// that calls back into C through metamethods, cannot run on for long between two counts.
void countInstructions(lua_State* state, lua_Debug* event) {
    const bool counted = event->event == LUA_HOOKCOUNT;
    thread_local unsigned calls = 0;
    if (!counted && ++calls % kCallsPerLook != 0)
        return;
    if (Budget* budget = budgetOf(state))
        charge(state, *budget, counted ? kHookInterval : 0);
}

// Looks at the budget every so many instructions and calls, on this thread and on the coroutines that it makes
// from now on.
void watch(lua_State* state) {
    lua_sethook(state, countInstructions, LUA_MASKCOUNT | LUA_MASKCALL, kHookInterval);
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

// Counts what the state holds, and refuses to grow past its limit inside a call.
void* allocate(void* context, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& memory = *static_cast<Memory*>(context);
    if (!block)
        oldSize = 0; // Lua passes the kind of a new object there
    if (newSize == 0) {
        std::free(block);
        memory.used -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize) {
        const Memory::Request request{block, oldSize, newSize};
        const bool retried = memory.retry == request;
        memory.refused = memory.refused || (memory.retry && !retried);
        memory.retry.reset();
        if (memory.passes(newSize - oldSize)) {
            if (retried)
                memory.refused = true;
            else
                memory.retry = request;
            return nullptr;
        }
    }
    void* moved = std::realloc(block, newSize);
    if (moved)
        memory.used = memory.used - oldSize + newSize;
    return moved;
}

} // namespace

State::State() : memory_(std::make_unique<Memory>()), state_(luaL_newstate()) {
    memory_->used = static_cast<std::size_t>(lua_gc(state_, LUA_GCCOUNT)) * 1024 +
                    static_cast<std::size_t>(lua_gc(state_, LUA_GCCOUNTB));
    lua_setallocf(state_, allocate, memory_.get());
    auto* token = new (lua_newuserdatauv(state_, sizeof(Token), 0)) Token(std::make_shared<Budget>());
    (*token)->memory = memory_.get();
    lua_newtable(state_);
    lua_pushcfunction(state_, endLife);
    lua_setfield(state_, -2, "__gc");
    lua_setmetatable(state_, -2);
    lua_rawsetp(state_, LUA_REGISTRYINDEX, &kLife);
}

State::~State() {
    close();
}

void State::close() {
    if (state_)
        lua_close(std::exchange(state_, nullptr));
}

void State::limitInstructions(std::int64_t instructions) {
    budgetOf(state_)->instructions = instructions;
    watch(state_);
}

void State::limitTime(std::chrono::milliseconds time) {
    budgetOf(state_)->time = time;
    watch(state_);
}

void State::limitMemory(std::size_t bytes) {
    memory_->limit = bytes;
    watch(state_);
}

void State::whenStopped(Callback<void(Stop)> stopped) {
    budgetOf(state_)->whenStopped = std::move(stopped);
}

std::size_t State::memoryInUse() const {
    return memory_->used + memory_->held;
}

MemoryCharge::MemoryCharge(lua_State* state, std::size_t bytes) : bytes_(bytes) {
    void* context = nullptr;
    if (lua_getallocf(state, &context) != allocate)
        return;
    auto& memory = *static_cast<Memory*>(context);
    if (memory.passes(bytes))
        lua_gc(state, LUA_GCCOLLECT);
    if (memory.passes(bytes))
        stop(state, Stop::memory);
    memory.held += bytes;
    memory_ = &memory;
    lua_gc(state, LUA_GCSTEP, static_cast<int>(std::min<std::size_t>(bytes >> 10, INT_MAX)));
}

MemoryCharge::~MemoryCharge() {
    if (memory_)
        memory_->held -= bytes_;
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

void spend(lua_State* state, std::int64_t instructions) {
    if (Budget* budget = budgetOf(state))
        charge(state, *budget, instructions);
}

namespace {

// What the compiler reads at a time: small enough that a slice compiles in well under a millisecond.
constexpr std::size_t kSlice = 64 << 10;

struct Slices {
    std::string_view left;
};

const char* readSlice(lua_State* state, void* data, size_t* size) {
    auto& slices = *static_cast<Slices*>(data);
    const std::string_view slice = slices.left.substr(0, kSlice);
    slices.left.remove_prefix(slice.size());
    spend(state, static_cast<std::int64_t>(slice.size()));
    *size = slice.size();
    return slice.empty() ? nullptr : slice.data();
}

} // namespace

int loadChunk(lua_State* state, std::string_view text, const char* chunkName) {
    Slices slices{text};
    return lua_load(state, readSlice, &slices, chunkName, "t");
}

void stop(lua_State* state, Stop why) {
    Budget* budget = budgetOf(state);
    if (!budget) {
        const Budget none;
        luaL_error(state, "%s", describe(none, why).c_str());
    }
    if (!budget->stopped)
        budget->stopped = why;
    raiseStopped(state, *budget);
}

Result<> protect(lua_State* state, void (*function)(lua_State*, void*), void* context) {
    Budget* budget = budgetOf(state);
    if (budget && budget->stopped)
        return tl::unexpected(std::string("the script has been stopped"));
    const bool outermost = budget && budget->depth++ == 0;
    if (outermost) {
        budget->left = budget->instructions;
        budget->deadline = Clock::now() + budget->time;
        budget->memory->inCall = true;
        watch(state);
    }
    Result<> called = callProtected(state, function, context);
    if (budget)
        --budget->depth;
    if (!outermost)
        return called;
    Memory& memory = *budget->memory;
    memory.inCall = false;
    if (!budget->stopped && memory.ranOut())
        budget->stopped = Stop::memory;
    if (budget->stopped) {
        // Lua's own word for a failed allocation does not say which limit it was.
        const std::string reason = describe(*budget, *budget->stopped);
        if (!called && called.error().find(reason) == std::string::npos)
            called = tl::unexpected(fmt::format("{}: {}", reason, called.error()));
        std::exchange(budget->whenStopped, {})(*budget->stopped);
    }
    return called;
}

} // namespace vosa::lua
