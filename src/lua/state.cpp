#include "lua/state.h"

#include "base/resource_account.h"

#include <fmt/format.h>
#include <lua.hpp>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vosa::lua {

struct Budget;

struct Memory final : ResourceAccount {
    // Textures and buffers that C++ makes while a call runs. Outside a call nothing is refused.
    bool take(std::size_t bytes) override;
    void giveBack(std::size_t bytes) override { held -= bytes; }
    void startSizedWork() override;
    void endSizedWork(std::size_t bytes) override;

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
    lua_State* state = nullptr; // until it is closed
    Budget* budget = nullptr;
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

// Instructions run between two looks at the budget: few enough that a look costs little, while the watchdog ends the
// time of an instruction that takes long.
constexpr int kHookInterval = 1000;

using Processor = std::chrono::nanoseconds;

Processor processorTimeOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The calling thread's processor time: work that other programs do on a loaded machine does not count.
Processor processorTime() {
    return processorTimeOf(CLOCK_THREAD_CPUTIME_ID);
}

} // namespace

// What a state's calls from C++ may still do.
struct Budget {
    std::int64_t instructions = 0; // a period; none is counted while it is 0
    Processor time{0};             // a period; none is timed while it is 0
    Callback<std::uint64_t()> period;
    std::optional<std::uint64_t> renewedIn;
    std::int64_t left = 0;
    Processor timeLeft{0};
    Processor callStarted{0};
    int depth = 0; // of calls from C++ within calls from C++
    std::optional<Stop> stopped;
    Callback<void(Stop)> whenStopped;
    Memory* memory = nullptr;
    // Set by the watchdog once the time is spent.
    std::atomic<bool> expired = false;
    // Sized work under way, whose time does not count, and when the outermost of it started.
    int sizedWork = 0;
    Processor sizedWorkStarted{0};
    // The thread (main or coroutine) that last ran the scripts, kept from the collector in the registry; changed only
    // with the watchdog's lock held, so that the watchdog can reach it.
    lua_State* running = nullptr;
};

namespace {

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
    case Stop::time:
        return fmt::format("the script ran past its {} ms of processor time and was stopped",
                           std::chrono::duration_cast<std::chrono::milliseconds>(budget.time).count());
    case Stop::memory:
        return fmt::format("the script ran past its {} MiB of memory and was stopped",
                           (budget.memory ? budget.memory->limit : 0) >> 20);
    case Stop::finaliser: return "the script set a finaliser ('__gc'), which it may not, and was stopped";
    case Stop::weakTable: return "the script made a weak table ('__mode'), which it may not, and was stopped";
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
        else if (budget.expired.load(std::memory_order_relaxed))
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

// Looks at the budget every so many instructions and calls, on this thread and on the coroutines that it makes
// from now on.
void watch(lua_State* state) {
    lua_sethook(state, countInstructions, LUA_MASKCOUNT | LUA_MASKCALL, kHookInterval);
}

// Has the state look at its budget at its next instruction, wherever it is; safe from another thread.
void interrupt(lua_State* state) {
    lua_sethook(state, countInstructions, LUA_MASKCOUNT | LUA_MASKCALL, 1);
}

void noteRunning(Budget& budget, lua_State* state);

// A call looks only at the time and the memory, so that a loop of costly calls into C, each one instruction, or C
// that calls back into C through metamethods, cannot run on for long between two counts.
void countInstructions(lua_State* state, lua_Debug* event) {
    const bool counted = event->event == LUA_HOOKCOUNT;
    thread_local unsigned calls = 0;
    if (!counted && ++calls % kCallsPerLook != 0)
        return;
    Budget* budget = budgetOf(state);
    if (!budget)
        return;
    noteRunning(*budget, state);
    const int instructions = counted ? lua_gethookcount(state) : 0;
    // A thread interrupted once goes back to its usual pace.
    if (counted && instructions != kHookInterval && !budget->stopped)
        watch(state);
    charge(state, *budget, instructions);
}

// Ends the time of the calls into states wherever their scripts are: it sleeps until the earliest moment at which a
// call's processor time could be spent, since a thread's processor time passes no faster than real time, looks at it
// then, and interrupts the state whose time is spent.
class Watchdog {
public:
    static Watchdog& instance() {
        static Watchdog watchdog;
        return watchdog;
    }

    void arm(std::shared_ptr<Budget> budget, Processor deadline) {
        clockid_t clock{};
        pthread_getcpuclockid(pthread_self(), &clock);
        {
            const std::lock_guard lock(mutex_);
            armed_.push_back({std::move(budget), clock, deadline});
        }
        wake_.notify_one();
    }

    void disarm(const Budget& budget) {
        const std::lock_guard lock(mutex_);
        std::erase_if(armed_, [&](const Armed& armed) { return armed.budget.get() == &budget; });
    }

    std::mutex& mutex() { return mutex_; }

private:
    struct Armed {
        std::shared_ptr<Budget> budget;
        clockid_t clock;
        Processor deadline;
    };

    Watchdog() : thread_([this] { run(); }) {}

    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void run() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            std::optional<Processor> sleep;
            std::erase_if(armed_, [&](const Armed& armed) {
                const Processor left = armed.deadline - processorTimeOf(armed.clock);
                if (left > Processor::zero()) {
                    sleep = std::min(sleep.value_or(left), left);
                    return false;
                }
                armed.budget->expired = true;
                interrupt(armed.budget->running);
                return true;
            });
            if (sleep)
                wake_.wait_for(lock, *sleep);
            else
                wake_.wait(lock);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Armed> armed_;
    bool quit_ = false;
    std::thread thread_;
};

// Its address is the registry's key of the thread that last ran the scripts.
constexpr char kRunning = 0;

// The key is in the registry from the start, so that replacing its value allocates nothing, and so collects nothing
// while the lock is held.
void noteRunning(Budget& budget, lua_State* state) {
    if (budget.running == state)
        return;
    const std::lock_guard lock(Watchdog::instance().mutex());
    lua_pushthread(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kRunning);
    budget.running = state;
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

State::State() : memory_(std::make_shared<Memory>()), state_(luaL_newstate()) {
    memory_->used = static_cast<std::size_t>(lua_gc(state_, LUA_GCCOUNT)) * 1024 +
                    static_cast<std::size_t>(lua_gc(state_, LUA_GCCOUNTB));
    lua_setallocf(state_, allocate, memory_.get());
    auto* token = new (lua_newuserdatauv(state_, sizeof(Token), 0)) Token(std::make_shared<Budget>());
    (*token)->memory = memory_.get();
    memory_->state = state_;
    memory_->budget = token->get();
    lua_pushthread(state_);
    lua_rawsetp(state_, LUA_REGISTRYINDEX, &kRunning);
    (*token)->running = state_;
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
    if (!state_)
        return;
    memory_->state = nullptr;
    memory_->budget = nullptr;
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

void State::renewEach(Callback<std::uint64_t()> period) {
    budgetOf(state_)->period = std::move(period);
}

void State::limitMemory(std::size_t bytes) {
    memory_->limit = bytes;
    watch(state_);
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

bool Memory::take(std::size_t bytes) {
    if (state && passes(bytes))
        lua_gc(state, LUA_GCCOLLECT);
    if (state && passes(bytes)) {
        refused = true;
        if (budget && budget->running)
            interrupt(budget->running);
        return false;
    }
    held += bytes;
    if (state && inCall)
        lua_gc(state, LUA_GCSTEP, static_cast<int>(std::min<std::size_t>(bytes >> 10, INT_MAX)));
    return true;
}

namespace {

// Sized work counts as this many instructions for each byte that it makes, an instruction for each pixel of a picture:
// four pictures of the largest size take a third of a frame's budget. Decoding one and uploading it takes a few
// nanoseconds a byte, and what a frame may decode is bounded by the memory too.
constexpr double kInstructionsPerWorkByte = 0.25;

bool isTimed(const Budget& budget) {
    return budget.depth > 0 && budget.time > Processor::zero();
}

void arm(lua_State* state, Budget& budget) {
    lua_rawgetp(state, LUA_REGISTRYINDEX, &kLife);
    Watchdog::instance().arm(*static_cast<Token*>(lua_touserdata(state, -1)), budget.callStarted + budget.timeLeft);
    lua_pop(state, 1);
}

} // namespace

void Memory::startSizedWork() {
    if (!budget || !isTimed(*budget) || budget->sizedWork++ > 0)
        return;
    Watchdog::instance().disarm(*budget);
    budget->sizedWorkStarted = processorTime();
}

void Memory::endSizedWork(std::size_t bytes) {
    if (!budget || !isTimed(*budget) || --budget->sizedWork > 0)
        return;
    budget->callStarted += processorTime() - budget->sizedWorkStarted;
    arm(state, *budget);
    const auto instructions = static_cast<std::int64_t>(static_cast<double>(bytes) * kInstructionsPerWorkByte);
    budget->left = instructions < budget->left ? budget->left - instructions : 0;
    if (budget->instructions > 0 && budget->left <= 0 && !budget->stopped) {
        budget->stopped = Stop::instructions;
        interrupt(budget->running);
    }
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

namespace {

// A new period renews the budget; a call with no period has a budget of its own.
void renew(Budget& budget) {
    const std::optional<std::uint64_t> period =
        budget.period ? std::optional(budget.period()) : std::optional<std::uint64_t>();
    if (period && budget.renewedIn == period)
        return;
    budget.renewedIn = period;
    budget.left = budget.instructions;
    budget.timeLeft = budget.time;
    budget.expired = false;
}

} // namespace

Result<> protect(lua_State* state, void (*function)(lua_State*, void*), void* context) {
    Budget* budget = budgetOf(state);
    if (budget && budget->stopped)
        return tl::unexpected(std::string("the script has been stopped"));
    const bool outermost = budget && budget->depth++ == 0;
    const bool timed = outermost && budget->time > Processor::zero();
    if (outermost) {
        renew(*budget);
        budget->memory->inCall = true;
        watch(state);
        noteRunning(*budget, state);
        budget->callStarted = processorTime();
        if (timed)
            arm(state, *budget);
    }
    Result<> called = [&] {
        const ResourceAccount::Scope charged(budget ? budget->memory : nullptr);
        return callProtected(state, function, context);
    }();
    if (budget)
        --budget->depth;
    if (!outermost)
        return called;
    if (timed) {
        Watchdog::instance().disarm(*budget);
        budget->timeLeft -= processorTime() - budget->callStarted;
    }
    Memory& memory = *budget->memory;
    memory.inCall = false;
    if (!budget->stopped && memory.ranOut())
        budget->stopped = Stop::memory;
    if (!budget->stopped && timed && (budget->expired || budget->timeLeft <= Processor::zero()))
        budget->stopped = Stop::time;
    if (budget->stopped) {
        // Lua's own word for a failed allocation does not say which limit it was; and a call that ended just as its
        // time did has failed too.
        const std::string reason = describe(*budget, *budget->stopped);
        if (called)
            called = tl::unexpected(reason);
        else if (called.error().find(reason) == std::string::npos)
            called = tl::unexpected(fmt::format("{}: {}", reason, called.error()));
        std::exchange(budget->whenStopped, {})(*budget->stopped);
    }
    return called;
}

} // namespace vosa::lua