#include "lua/state.h"

#include "base/resource_account.h"
#include "lua/rates.h"

#include <fmt/format.h>
#include <lua.hpp>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vosa::lua {

struct Budget;

namespace {

// The place in the library from which a string buffer asks for its characters. Each place that calls the allocator
// calls it for one kind of block, and the buffers' characters are asked for from one place of their own, which the
// collector never reads; the core's objects and vectors come from the core's few places. So the place that asks is
// found once, by building a string in a buffer of a state of its own.
constexpr std::size_t kLargeBuffer = 1 << 16;

// An allocator that notes the place that first asks for a large new block of no kind. A function of its own, so that
// the place is its caller's.
void* findBufferPlace(void* context, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& found = *static_cast<const void**>(context);
    if (!block && oldSize == 0 && newSize >= kLargeBuffer && !found)
        found = __builtin_return_address(0);
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, newSize);
}

const void* bufferPlace() {
    static const void* const place = [] {
        const void* found = nullptr;
        lua_State* state = lua_newstate(findBufferPlace, &found);
        luaL_Buffer buffer;
        luaL_buffinitsize(state, &buffer, kLargeBuffer);
        luaL_pushresultsize(&buffer, 0);
        lua_close(state);
        return found;
    }();
    return place;
}

} // namespace

using rates::kObjectCharge;

struct Memory final : ResourceAccount {
    // Textures and buffers that C++ makes while a call runs. Outside a call nothing is refused.
    bool take(std::size_t bytes) override;
    void giveBack(std::size_t bytes) override { held -= bytes; }
    void startSizedWork() override;
    void endSizedWork(std::size_t bytes) override;
    bool isSpent() const override;

    // A request to the allocator.
    struct Request {
        const void* block;
        std::size_t oldSize;
        std::size_t newSize;
        bool operator==(const Request&) const = default;
    };

    // Whether an allocation has failed for good, so that the state is to stop.
    bool ranOut() const { return refused || retry; }

    // Whether this much more would pass the limit of everything held, or of what Lua holds itself.
    bool passes(std::size_t bytes) const {
        const std::size_t total = used + held;
        return inCall && limit > 0 && (total > limit || bytes > limit - total);
    }
    // The compiler's buffer for what it reads has room of its own.
    bool passesHeap(std::size_t bytes) const {
        const std::size_t heap = heapCharge();
        const std::size_t room = heapLimit + std::min(reading, std::numeric_limits<std::size_t>::max() - heapLimit);
        return inCall && heapLimit > 0 && (heap > room || bytes > room - heap);
    }
    // What the heap's limit counts of what Lua holds.
    std::size_t heapCharge() const { return used - texts + kObjectCharge * objects; }

    std::size_t used = 0;      // by Lua
    std::size_t texts = 0;     // of that, by its characters
    std::size_t objects = 0;   // the objects among them that may be weak keys
    std::size_t held = 0;      // by C++ for the scripts
    std::size_t limit = 0;     // of both; none while 0
    std::size_t heapLimit = 0; // of what Lua holds but its strings; none while 0
    std::size_t reading = 0;   // what the compiler's buffer may hold of what it reads
    const void* bufferPlace = lua::bufferPlace();
    bool inCall = false; // limited only then
    bool refused = false;
    bool heapFull = false; // whether a refusal was of the heap's limit
    int sizedWork = 0;     // how deep in sized work its calls are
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

using rates::kCountInterval;

using Processor = std::chrono::nanoseconds;

Processor processorTimeOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// What the watchdog knows of a thread that runs scripts, and all that it shares with it. The thread writes `inCall`
// at each call, and reads `expired`; the watchdog reads the thread's processor clock and `inCall`, and writes
// `expired`. Each arming has a number of its own, so that an expiry that comes late for an earlier one is not taken
// for the current one's.
struct Watched {
    pthread_t thread;
    clockid_t clock;
    std::atomic<std::uint64_t> arming = 0;
    std::atomic<std::uint64_t> expired = 0;
    std::atomic<bool> inCall = false;
    // The thread's processor time when the sized work that it does began, or -1; and how much of the time that the
    // period's sized work took does not count, in nanoseconds. Written by the thread, read by the watchdog.
    std::atomic<std::int64_t> sizedFrom = -1;
    std::atomic<std::int64_t> uncounted = 0;
};

// Of the time that sized work takes, what does not count (see `rates::kSizedTimeShare`).
std::int64_t uncountedOf(std::int64_t spent) {
    return spent - spent / rates::kSizedTimeShare;
}

// The threads of the scripts that run on this thread now, innermost last: a protected call pushes the one that it
// runs, and a resumed coroutine itself. The signal handler reads it, on this very thread, to stop the innermost.
struct Running {
    static constexpr int kMost = 512; // Lua's own bound of calls in C is 200
    std::array<lua_State*, kMost> threads{};
    std::atomic<int> count = 0;
};
constinit thread_local Running running [[gnu::tls_model("initial-exec")]];

// The period, and what its calls have spent, that every state on this thread shares: a frame's budget is the frame's,
// however many packages run in it.
// It is plain data, so that reading it at each call costs no more than reading a global.
struct Period {
    std::uint64_t key = 0;         // none before the first call
    bool begun = false;            // whether a call has had a key
    std::uint64_t unperiodic = 0;  // keys of the states that renew at each call, counted down from the top
    std::int64_t instructions = 0; // spent, of every state
    Processor started{0};
    Processor armedFor{0};      // the time of the arming
    Watched* watched = nullptr; // held by `watchedHere`
};
constinit thread_local Period period [[gnu::tls_model("initial-exec")]];
thread_local std::shared_ptr<Watched> watchedHere;

} // namespace

// What a state's calls from C++ may do.
struct Budget {
    std::int64_t instructions = 0; // a period's; none is counted while it is 0
    Processor time{0};             // a period's; none is timed while it is 0
    bool countEach = false;        // whether the script's own instructions count
    Callback<std::uint64_t()> period;
    int depth = 0; // of calls from C++ within calls from C++
    std::optional<Stop> stopped;
    Callback<void(Stop)> whenStopped;
    Memory* memory = nullptr;
};

namespace {

using Token = std::shared_ptr<Budget>;

int endLife(lua_State* state) {
    static_cast<Token*>(lua_touserdata(state, 1))->reset();
    return 0;
}

void* allocate(void* context, void* block, std::size_t oldSize, std::size_t newSize);

// Null for a state that no State owns, or that is closing. The allocator's context says it at the cost of a read.
Budget* budgetOf(lua_State* state) {
    void* context = nullptr;
    if (lua_getallocf(state, &context) != allocate)
        return nullptr;
    return static_cast<Memory*>(context)->budget;
}

std::string describe(const Budget& budget, Stop why) {
    switch (why) {
    case Stop::instructions:
        return fmt::format("the script ran past its {} instructions and was stopped", budget.instructions);
    case Stop::time:
        return fmt::format("the script ran past its {} ms of processor time and was stopped",
                           std::chrono::duration_cast<std::chrono::milliseconds>(budget.time).count());
    case Stop::memory: {
        const Memory* memory = budget.memory;
        return memory && memory->heapFull
                   ? fmt::format("the script ran past its {:g} MiB of memory for its own values and was stopped",
                                 static_cast<double>(memory->heapLimit) / (1 << 20))
                   : fmt::format("the script ran past its {} MiB of memory and was stopped",
                                 (memory ? memory->limit : 0) >> 20);
    }
    case Stop::finaliser: return "the script set a finaliser ('__gc'), which it may not, and was stopped";
    case Stop::error: return "the script raised an error that the app could not give it, and was stopped";
    }
    return "the script was stopped";
}

void onHook(lua_State* state, lua_Debug*);

// Has the thread run the hook at its next instruction, wherever it is. Lua allows this from a signal handler on the
// thread that runs the state, which is how its own interpreter stops a script.
void interrupt(lua_State* thread) {
    lua_sethook(thread, onHook, LUA_MASKCOUNT | LUA_MASKCALL, 1);
}

// The hook that a thread runs between its stops: none, or the count.
void restoreHook(lua_State* thread, const Budget& budget) {
    if (budget.countEach)
        lua_sethook(thread, onHook, LUA_MASKCOUNT, kCountInterval);
    else
        lua_sethook(thread, nullptr, 0, 0);
}

// Once the state is stopped, every instruction fails, on each of its threads that is running, so that a script that
// catches the error cannot go on. A coroutine made from now on takes the hook over, and one resumed later fails at
// its resumption (see `RunningThread`).
[[noreturn]] void raiseStopped(lua_State* state, const Budget& budget) {
    const int count = running.count.load(std::memory_order_relaxed);
    for (int index = 0; index < count; ++index)
        interrupt(running.threads[static_cast<std::size_t>(index)]);
    interrupt(state);
    luaL_error(state, "%s", describe(budget, *budget.stopped).c_str());
    std::abort(); // luaL_error does not return
}

bool isExpired() {
    const Watched* watched = period.watched;
    return watched &&
           watched->expired.load(std::memory_order_seq_cst) == watched->arming.load(std::memory_order_relaxed);
}

void charge(lua_State* state, Budget& budget, std::int64_t instructions) {
    if (budget.depth == 0)
        return;
    if (!budget.stopped) {
        period.instructions += std::min(instructions, std::numeric_limits<std::int64_t>::max() - period.instructions);
        if (budget.instructions > 0 && period.instructions >= budget.instructions)
            budget.stopped = Stop::instructions;
        else if (budget.time > Processor::zero() && isExpired())
            budget.stopped = Stop::time;
        else if (budget.memory->ranOut())
            budget.stopped = Stop::memory;
        else
            return;
    }
    raiseStopped(state, budget);
}

// Counts the script's instructions, where the state counts them, and stops it where the watchdog or C++ asked for
// that. A thread that was interrupted and may go on returns to its usual hook.
void onHook(lua_State* state, lua_Debug*) {
    Budget* budget = budgetOf(state);
    if (!budget)
        return lua_sethook(state, nullptr, 0, 0);
    const int count = lua_gethookcount(state);
    charge(state, *budget, budget->countEach && count == kCountInterval ? count : 0);
    if (count != kCountInterval || !budget->countEach)
        restoreHook(state, *budget);
}

// The signal with which the watchdog tells a thread that its time is spent: one of the real-time signals, which the
// app uses for nothing else.
int expirySignal() {
    return SIGRTMIN + 4;
}

// On the thread whose time is spent: it has the innermost script stop at its next instruction. Outside a call there is
// none, and the next call finds the expiry itself.
void onExpirySignal(int) {
    const int saved = errno;
    const int count = running.count.load(std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_acquire);
    if (count > 0)
        interrupt(running.threads[static_cast<std::size_t>(count - 1)]);
    errno = saved;
}

// Ends the time of the calls into states wherever their scripts are, while touching none of them: it sleeps until the
// earliest moment at which a thread's processor time could be spent, since it passes no faster than real time, reads
// the thread's clock then, and once the time is spent marks the arming expired and, while a call runs, signals the
// thread, again every little while until the call ends, in case a signal came as the thread changed its hook.
class Watchdog {
public:
    static Watchdog& instance() {
        static Watchdog watchdog;
        return watchdog;
    }

    // Called once a period by the thread that runs the calls.
    void arm(const std::shared_ptr<Watched>& watched, Processor deadline) {
        {
            const std::lock_guard lock(mutex_);
            std::erase_if(armed_, [&](const Armed& armed) { return armed.watched == watched; });
            armed_.push_back({watched, watched->arming.load(std::memory_order_relaxed), deadline});
        }
        wake_.notify_one();
    }

    void disarm(const Watched& watched) {
        const std::lock_guard lock(mutex_);
        std::erase_if(armed_, [&](const Armed& armed) { return armed.watched.get() == &watched; });
    }

private:
    struct Armed {
        std::shared_ptr<Watched> watched;
        std::uint64_t arming;
        Processor deadline;
        bool expired = false;
    };

    // Between two signals to a thread whose time is spent and that still runs a script.
    static constexpr Processor kResignal = std::chrono::milliseconds(5);

    Watchdog() {
        struct sigaction action {};
        action.sa_handler = onExpirySignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(expirySignal(), &action, nullptr);
        thread_ = std::thread([this] { run(); });
    }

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
            std::erase_if(armed_, [&](Armed& armed) {
                Watched& watched = *armed.watched;
                if (watched.arming.load(std::memory_order_relaxed) != armed.arming)
                    return true;
                if (!armed.expired) {
                    const Processor now = processorTimeOf(watched.clock);
                    // The work's start first: a work that has ended has added its time to what does not count.
                    const std::int64_t sizedFrom = watched.sizedFrom.load(std::memory_order_acquire);
                    std::int64_t uncounted = watched.uncounted.load(std::memory_order_acquire);
                    if (sizedFrom >= 0)
                        uncounted += uncountedOf(now.count() - sizedFrom);
                    const Processor left = armed.deadline + Processor(uncounted) - now;
                    if (left > Processor::zero()) {
                        sleep = std::min(sleep.value_or(left), left);
                        return false;
                    }
                    armed.expired = true;
                    watched.expired.store(armed.arming, std::memory_order_seq_cst);
                }
                if (!watched.inCall.load(std::memory_order_seq_cst))
                    return true;
                pthread_kill(watched.thread, expirySignal());
                sleep = std::min(sleep.value_or(kResignal), kResignal);
                return false;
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

// Starts the thread's period anew, if this call begins another, and arms the watchdog for it: a read of the clock and
// a word to the watchdog once a period, and nothing at the other calls.
void renew(const Budget& budget) {
    const std::uint64_t key = budget.period ? budget.period() : --period.unperiodic;
    const bool renewed = !period.begun || period.key != key;
    if (renewed) {
        period.key = key;
        period.begun = true;
        period.instructions = 0;
    }
    if (budget.time <= Processor::zero() || (!renewed && period.armedFor == budget.time))
        return;
    if (!period.watched) {
        watchedHere = std::make_shared<Watched>();
        watchedHere->thread = pthread_self();
        pthread_getcpuclockid(pthread_self(), &watchedHere->clock);
        period.watched = watchedHere.get();
    }
    Watched& watched = *period.watched;
    const Processor now = processorTimeOf(watched.clock);
    if (renewed) {
        period.started = now;
        watched.uncounted.store(0, std::memory_order_relaxed);
    }
    period.armedFor = budget.time;
    watched.arming.fetch_add(1, std::memory_order_relaxed);
    Watchdog::instance().arm(watchedHere, period.started + budget.time);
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

// What a block that Lua asks for holds, as far as the heap's limit is concerned.
enum class Kind : unsigned char {
    // Characters cannot be links of a chain of weak keys, and so do not count: a string, and what the auxiliary
    // library's string buffers hold while a string is built in them.
    text,
    // A table, function, userdata or thread, each of which may be a weak key: a link of a chain is one of them and a
    // slot of a weak table.
    object,
    // Vectors: the parts of tables, stacks, compiled code.
    other,
};

Kind kindOf(const Memory& memory, std::size_t oldSize, const void* caller) {
    if (oldSize == LUA_TSTRING || caller == memory.bufferPlace)
        return Kind::text;
    const bool object =
        oldSize == LUA_TTABLE || oldSize == LUA_TFUNCTION || oldSize == LUA_TUSERDATA || oldSize == LUA_TTHREAD;
    return object ? Kind::object : Kind::other;
}

// Each block starts with a header that says its kind, since Lua says the kind of an object only when it makes it.
struct alignas(std::max_align_t) Header {
    Kind kind;
};

// Counts what the state holds, and refuses to grow past its limits inside a call. Once a refusal is final, the state
// is stopping, and what it asks for on the way out is let through, so that the collector is not run again each time.
void* allocate(void* context, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& memory = *static_cast<Memory*>(context);
    Header* header = block ? static_cast<Header*>(block) - 1 : nullptr;
    const Kind kind = header ? header->kind : kindOf(memory, oldSize, __builtin_return_address(0));
    const bool text = kind == Kind::text;
    const std::size_t charge = kind == Kind::object && !block ? kObjectCharge : 0;
    if (!block)
        oldSize = 0; // Lua passes the kind of a new object there
    if (newSize == 0) {
        std::free(header);
        memory.used -= oldSize;
        memory.texts -= text ? oldSize : 0;
        memory.objects -= header && kind == Kind::object ? 1 : 0;
        return nullptr;
    }
    if (newSize > oldSize && !memory.refused) {
        const Memory::Request request{block, oldSize, newSize};
        const bool retried = memory.retry == request;
        memory.refused = memory.retry && !retried;
        memory.retry.reset();
        const bool heapFull = !text && memory.passesHeap(newSize - oldSize + charge);
        if (!memory.refused && (heapFull || memory.passes(newSize - oldSize))) {
            memory.heapFull = heapFull;
            if (retried)
                memory.refused = true;
            else
                memory.retry = request;
            const int count = running.count.load(std::memory_order_relaxed);
            if (count > 0)
                interrupt(running.threads[static_cast<std::size_t>(count - 1)]);
            return nullptr;
        }
    }
    auto* moved = static_cast<Header*>(std::realloc(header, sizeof(Header) + newSize));
    if (!moved)
        return nullptr;
    moved->kind = kind;
    memory.used = memory.used - oldSize + newSize;
    if (text)
        memory.texts = memory.texts - oldSize + newSize;
    memory.objects += charge > 0 ? 1 : 0;
    return moved + 1;
}

// An error outside every protected call, which C++ never lets happen.
int panic(lua_State* state) {
    std::fprintf(stderr, "An error outside a protected call of a script: %s\n", lua_tostring(state, -1));
    std::abort();
}

} // namespace

State::State() : memory_(std::make_shared<Memory>()), state_(lua_newstate(allocate, memory_.get())) {
    if (!state_)
        std::abort();
    lua_atpanic(state_, panic);
    auto* token = new (lua_newuserdatauv(state_, sizeof(Token), 0)) Token(std::make_shared<Budget>());
    (*token)->memory = memory_.get();
    memory_->state = state_;
    memory_->budget = token->get();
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
}

void State::countEachInstruction(bool counted) {
    Budget& budget = *budgetOf(state_);
    budget.countEach = counted;
    restoreHook(state_, budget);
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

bool Memory::take(std::size_t bytes) {
    if (state && passes(bytes))
        lua_gc(state, LUA_GCCOLLECT);
    if (state && passes(bytes)) {
        refused = true;
        heapFull = false;
        const int count = running.count.load(std::memory_order_relaxed);
        if (count > 0)
            interrupt(running.threads[static_cast<std::size_t>(count - 1)]);
        return false;
    }
    held += bytes;
    if (state && inCall)
        lua_gc(state, LUA_GCSTEP, static_cast<int>(std::min<std::size_t>(bytes >> 10, INT_MAX)));
    return true;
}

void Memory::startSizedWork() {
    if (sizedWork++ == 0 && period.watched)
        period.watched->sizedFrom.store(processorTimeOf(period.watched->clock).count(), std::memory_order_release);
}

void Memory::endSizedWork(std::size_t bytes) {
    if (--sizedWork == 0 && period.watched) {
        Watched& watched = *period.watched;
        if (const std::int64_t from = watched.sizedFrom.load(std::memory_order_relaxed); from >= 0) {
            const std::int64_t spent = processorTimeOf(watched.clock).count() - from;
            watched.uncounted.fetch_add(uncountedOf(spent), std::memory_order_release);
            watched.sizedFrom.store(-1, std::memory_order_release);
        }
    }
    if (!budget || budget->depth == 0 || budget->stopped)
        return;
    const auto instructions = static_cast<std::int64_t>(static_cast<double>(bytes) * rates::kInstructionsPerWorkByte);
    period.instructions += std::min(instructions, std::numeric_limits<std::int64_t>::max() - period.instructions);
    if (budget->instructions > 0 && period.instructions >= budget->instructions) {
        budget->stopped = Stop::instructions;
        const int count = running.count.load(std::memory_order_relaxed);
        if (count > 0)
            interrupt(running.threads[static_cast<std::size_t>(count - 1)]);
    }
}

bool Memory::isSpent() const {
    return ranOut() || (budget && budget->depth > 0 &&
                        (budget->stopped || (budget->instructions > 0 && period.instructions >= budget->instructions) ||
                         (budget->time > Processor::zero() && isExpired())));
}

MemoryCharge::MemoryCharge(lua_State* state, std::size_t bytes) : bytes_(bytes) {
    void* context = nullptr;
    if (lua_getallocf(state, &context) != allocate)
        return;
    auto& memory = *static_cast<Memory*>(context);
    if (memory.passes(bytes))
        lua_gc(state, LUA_GCCOLLECT);
    if (memory.passes(bytes)) {
        memory.heapFull = false;
        stop(state, Stop::memory);
    }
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

using rates::kChunkSlice;

struct Slices {
    std::string_view left;
};

const char* readSlice(lua_State* state, void* data, size_t* size) {
    auto& slices = *static_cast<Slices*>(data);
    const std::string_view slice = slices.left.substr(0, kChunkSlice);
    slices.left.remove_prefix(slice.size());
    spend(state, static_cast<std::int64_t>(slice.size()));
    Compiling::read(state, slice.size());
    *size = slice.size();
    return slice.empty() ? nullptr : slice.data();
}

// Pushes the thread on this thread's list of running ones, or refuses where the list is full.
bool push(lua_State* thread) {
    const int count = running.count.load(std::memory_order_relaxed);
    if (count >= Running::kMost)
        return false;
    running.threads[static_cast<std::size_t>(count)] = thread;
    std::atomic_signal_fence(std::memory_order_release);
    running.count.store(count + 1, std::memory_order_relaxed);
    return true;
}

void pop() {
    running.count.store(running.count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
}

} // namespace

Compiling::Compiling(lua_State* state) {
    void* context = nullptr;
    if (lua_getallocf(state, &context) != allocate)
        return;
    memory_ = static_cast<Memory*>(context);
    before_ = memory_->reading;
}

Compiling::~Compiling() {
    if (memory_)
        memory_->reading = before_;
}

void Compiling::read(lua_State* state, std::size_t bytes) {
    void* context = nullptr;
    if (lua_getallocf(state, &context) == allocate) {
        auto& memory = *static_cast<Memory*>(context);
        memory.reading += std::min(2 * bytes, std::numeric_limits<std::size_t>::max() - memory.reading);
    }
}

int loadChunk(lua_State* state, std::string_view text, const char* chunkName) {
    const Compiling compiling(state);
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

RunningThread::RunningThread(lua_State* caller, lua_State* thread) {
    if (Budget* budget = budgetOf(caller); budget && budget->stopped)
        raiseStopped(caller, *budget);
    if (!push(thread))
        luaL_error(caller, "too many coroutines within one another");
    thread_ = thread;
}

RunningThread::~RunningThread() {
    if (thread_)
        pop();
}

namespace {

// Whether the period's budget is spent, by whichever state ran last.
bool isSpent(const Budget& budget) {
    return (budget.instructions > 0 && period.instructions >= budget.instructions) ||
           (budget.time > Processor::zero() && isExpired());
}

constexpr const char* kSkipped = "the frame's budget for scripts is spent; the call waits for the next frame";

} // namespace

bool skipsCalls(lua_State* state) {
    const Budget* budget = budgetOf(state);
    return budget && !budget->stopped && budget->depth == 0 && running.count.load(std::memory_order_relaxed) == 0 &&
           period.begun && isSpent(*budget);
}

Result<> protect(lua_State* state, void (*function)(lua_State*, void*), void* context) {
    Budget* budget = budgetOf(state);
    if (budget && budget->stopped)
        return tl::unexpected(std::string("the script has been stopped"));
    const bool outermost = budget && budget->depth++ == 0;
    const bool first = running.count.load(std::memory_order_relaxed) == 0;
    if (outermost) {
        if (first)
            renew(*budget);
        // The state that spent the period's budget is stopped in its call; the calls that come after it in the period,
        // of any state, are skipped, and run again in the next.
        if (first && isSpent(*budget)) {
            --budget->depth;
            return tl::unexpected(std::string(kSkipped));
        }
        budget->memory->inCall = true;
    }
    if (!push(state)) {
        if (budget)
            --budget->depth;
        return tl::unexpected(std::string("too many calls into scripts within one another"));
    }
    Watched* watched = first ? period.watched : nullptr;
    if (watched)
        watched->inCall.store(true, std::memory_order_seq_cst);
    // Time spent before the call began, as when the app's own work ran past it, stops the call at its first
    // instruction.
    if (budget && budget->time > Processor::zero() && isExpired())
        interrupt(state);
    Result<> called = [&] {
        const ResourceAccount::Scope charged(budget ? budget->memory : nullptr);
        return callProtected(state, function, context);
    }();
    if (watched)
        watched->inCall.store(false, std::memory_order_relaxed);
    pop();
    if (budget)
        --budget->depth;
    if (!outermost)
        return called;
    Memory& memory = *budget->memory;
    memory.inCall = false;
    if (!budget->stopped && memory.ranOut())
        budget->stopped = Stop::memory;
    if (!budget->stopped && budget->time > Processor::zero() && isExpired())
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
