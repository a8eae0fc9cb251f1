/*
 * Owns a Lua state together with its memory counts and its budget. The constructor ties them
 * together: the budget lives in a token in the registry, and the memory and the checkpoint point
 * to it. Closing undoes those links before Lua frees the token. The setters that go through
 * budgetOf need an open state, while the memory figures can still be read after closing.
 */
#include "lua/state.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vosa::lua {
namespace {

// Its address is the registry's key for the life token, a userdata that ends its pointer when it is collected.
constexpr char kLife = 0;

using Token = std::shared_ptr<Budget>;

int endLife(lua_State* state) {
    // Resets the pointer rather than destroying it, so a Life made later in the closing copies an
    // empty one.
    static_cast<Token*>(lua_touserdata(state, 1))->reset();
    return 0;
}

// An error outside every protected call, which C++ never lets happen.
int panic(lua_State* state) {
    std::fprintf(stderr, "An error outside a protected call of a script: %s\n", lua_tostring(state, -1));
    std::abort();
}

} // namespace

State::State() : memory_(std::make_shared<Memory>()), state_(newState(*memory_)) {
    if (!state_)
        std::abort();
    lua_atpanic(state_, panic);
    auto* token = new (lua_newuserdatauv(state_, sizeof(Token), 0)) Token(std::make_shared<Budget>());
    Budget& budget = **token;
    budget.memory = memory_.get();
    memory_->spending = &budget;
    setCheckpoint(state_, &budget);
    lua_newtable(state_);
    lua_pushcfunction(state_, endLife);
    // Lua marks an object for finalisation only if `__gc` is already in the metatable when it is
    // set.
    lua_setfield(state_, -2, "__gc");
    lua_setmetatable(state_, -2);
    lua_rawsetp(state_, LUA_REGISTRYINDEX, &kLife);
}

State::~State() {
    close();
}

void State::close() {
    if (!state_)
        return;
    // The links go first, since lua_close runs finalisers and endLife may free the budget that
    // they point to.
    setCheckpoint(state_, nullptr);
    memory_->state = nullptr;
    memory_->spending = nullptr;
    // The member is null before finalisers run, so a second close, such as the destructor's,
    // returns at once.
    lua_close(std::exchange(state_, nullptr));
    // Cleared last, as lua_close still frees its blocks through the allocator.
    memory_->freeBlocks.clear();
}

void State::limitInstructions(std::int64_t instructions) {
    budgetOf(state_)->instructions = instructions;
}

void State::countEachInstruction(bool counted) {
    Budget& budget = *budgetOf(state_);
    budget.countEach = counted;
    budget.restoreHook(state_);
}

void State::limitTime(std::chrono::milliseconds time) {
    budgetOf(state_)->time = time;
}

void State::renewEach(Callback<std::uint64_t()> period) {
    budgetOf(state_)->period = std::move(period);
}

void State::limitMemory(std::size_t bytes) {
    memory_->limit = bytes;
}

void State::limitHeap(std::size_t bytes) {
    memory_->heapLimit = bytes;
}

void State::whenStopped(Callback<void(Stop)> stopped) {
    budgetOf(state_)->whenStopped = std::move(stopped);
}

const ResourceAccount& State::account() const {
    return *memory_;
}

std::size_t State::memoryInUse() const {
    return memory_->used + memory_->held;
}

Life::Life(lua_State* state) {
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &kLife) == LUA_TUSERDATA) {
        token = *static_cast<Token*>(lua_touserdata(state, -1));
        // Tells a state that never had a token from one whose token has ended.
        tracked = true;
    }
    lua_pop(state, 1);
}

} // namespace vosa::lua
