#include "lua/budget.h"

#include "lua/rates.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace vosa::lua {
namespace {

using rates::kCountInterval;

// The period, and what its calls have spent, that every state on this thread shares: a frame's budget is the frame's,
// however many packages run in it. It is plain data, so that reading it at each call costs no more than reading a
// global.
struct Period {
    std::uint64_t key = 0;         // none before the first call
    bool begun = false;            // whether a call has had a key
    std::uint64_t unperiodic = 0;  // keys of the states that renew at each call, counted down from the top
    std::int64_t instructions = 0; // spent, of every state
    Processor started{0};
    Processor armedFor{0};      // the time of the arming
    Watched* watched = nullptr; // held by `watchedThread`
};
constinit thread_local Period thisPeriod [[gnu::tls_model("initial-exec")]];

void add(std::int64_t& spent, std::int64_t instructions) {
    spent += std::min(instructions, std::numeric_limits<std::int64_t>::max() - spent);
}

} // namespace

Watched* watchedPeriod() {
    return thisPeriod.watched;
}

bool Budget::isExpired() {
    const Watched* watched = thisPeriod.watched;
    return watched && watched->isExpired();
}

bool Budget::isPeriodSpent() const {
    return (instructions > 0 && thisPeriod.instructions >= instructions) || (time > Processor::zero() && isExpired());
}

std::string Budget::describe(Stop why) const {
    switch (why) {
    case Stop::instructions:
        return fmt::format("the script ran past its {} instructions and was stopped", instructions);
    case Stop::time:
        return fmt::format("the script ran past its {} ms of processor time and was stopped",
                           std::chrono::duration_cast<std::chrono::milliseconds>(time).count());
    case Stop::memory:
        return memory && memory->heapFull
                   ? fmt::format("the script ran past its {:g} MiB of memory for its own values and was stopped",
                                 static_cast<double>(memory->heapLimit) / (1 << 20))
                   : fmt::format("the script ran past its {} MiB of memory and was stopped",
                                 (memory ? memory->limit : 0) >> 20);
    case Stop::finaliser: return "the script set a finaliser ('__gc'), which it may not, and was stopped";
    case Stop::error: return "the script raised an error that the app could not give it, and was stopped";
    }
    return "the script was stopped";
}

// Once the state is stopped, every instruction fails, on each of its threads that is running, so that a script that
// catches the error cannot go on. A coroutine made from now on takes the hook over, and one resumed later fails at
// its resumption (see `RunningThread`).
void Budget::raiseStopped(lua_State* state) {
    interruptAll();
    interrupt(state);
    luaL_error(state, "%s", describe(*stopped).c_str());
    std::abort(); // luaL_error does not return
}

void Budget::spend(lua_State* state, std::int64_t spent) {
    if (depth == 0)
        return;
    if (!stopped) {
        add(thisPeriod.instructions, spent);
        if (instructions > 0 && thisPeriod.instructions >= instructions)
            stopped = Stop::instructions;
        else if (time > Processor::zero() && isExpired())
            stopped = Stop::time;
        else if (memory->ranOut())
            stopped = Stop::memory;
        else
            return;
    }
    raiseStopped(state);
}

void Budget::restoreHook(lua_State* thread) const {
    reachEvery(thread, countEach ? kCountInterval : 0);
}

// Counts the script's instructions, where the state counts them, and stops it where the watchdog or C++ asked for
// that. A thread that was interrupted and may go on returns to its usual hook.
void Budget::atInstruction(lua_State* thread) {
    const int count = lua_gethookcount(thread);
    spend(thread, countEach && count == kCountInterval ? count : 0);
    if (count != kCountInterval || !countEach)
        restoreHook(thread);
}

void Budget::atResumption(lua_State* caller) {
    if (stopped)
        raiseStopped(caller);
}

void Budget::ranOut() {
    if (!stopped)
        stopped = Stop::memory;
}

void Budget::startSizedWork() {
    if (sizedWork++ == 0 && thisPeriod.watched)
        thisPeriod.watched->sizedFrom.store(processorTimeOf(thisPeriod.watched->clock).count(),
                                            std::memory_order_release);
}

void Budget::endSizedWork(std::size_t bytes) {
    if (--sizedWork == 0 && thisPeriod.watched) {
        Watched& watched = *thisPeriod.watched;
        if (const std::int64_t from = watched.sizedFrom.load(std::memory_order_relaxed); from >= 0) {
            const std::int64_t spent = processorTimeOf(watched.clock).count() - from;
            watched.uncounted.fetch_add(uncountedOf(spent), std::memory_order_release);
            watched.sizedFrom.store(-1, std::memory_order_release);
        }
    }
    if (depth == 0 || stopped)
        return;
    add(thisPeriod.instructions,
        static_cast<std::int64_t>(static_cast<double>(bytes) * rates::kInstructionsPerWorkByte));
    if (instructions > 0 && thisPeriod.instructions >= instructions) {
        stopped = Stop::instructions;
        interruptInnermost();
    }
}

bool Budget::isSpent() const {
    return depth > 0 && (stopped || isPeriodSpent());
}

void Budget::renew() const {
    const std::uint64_t key = period ? period() : --thisPeriod.unperiodic;
    const bool renewed = !thisPeriod.begun || thisPeriod.key != key;
    if (renewed) {
        thisPeriod.key = key;
        thisPeriod.begun = true;
        thisPeriod.instructions = 0;
    }
    if (time <= Processor::zero() || (!renewed && thisPeriod.armedFor == time))
        return;
    const std::shared_ptr<Watched>& watchedHere = watchedThread();
    thisPeriod.watched = watchedHere.get();
    Watched& watched = *watchedHere;
    const Processor now = processorTimeOf(watched.clock);
    if (renewed) {
        thisPeriod.started = now;
        watched.uncounted.store(0, std::memory_order_relaxed);
    }
    thisPeriod.armedFor = time;
    watched.arming.fetch_add(1, std::memory_order_relaxed);
    Watchdog::instance().arm(watchedHere, thisPeriod.started + time);
}

Budget* budgetOf(lua_State* state) {
    const Memory* memory = memoryOf(state);
    return memory ? static_cast<Budget*>(memory->spending) : nullptr;
}

bool isStopped(lua_State* state) {
    const Budget* budget = budgetOf(state);
    return budget && budget->stopped;
}

bool skipsCalls(lua_State* state) {
    const Budget* budget = budgetOf(state);
    return budget && !budget->stopped && budget->depth == 0 && runningCount() == 0 && thisPeriod.begun &&
           budget->isPeriodSpent();
}

void spend(lua_State* state, std::int64_t instructions) {
    if (Budget* budget = budgetOf(state))
        budget->spend(state, instructions);
}

void stop(lua_State* state, Stop why) {
    Budget* budget = budgetOf(state);
    if (!budget) {
        const Budget none;
        luaL_error(state, "%s", none.describe(why).c_str());
    }
    if (!budget->stopped)
        budget->stopped = why;
    budget->raiseStopped(state);
}

} // namespace vosa::lua
