#include "lua/budget.h"

#include "base/rates.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace vosa::lua {

constinit thread_local detail::Period detail::period [[gnu::tls_model("initial-exec")]];

namespace {

using rates::kCountInterval;

std::int64_t coarseTick() {
    static const std::int64_t tick = [] {
        timespec resolution{};
        clock_getres(CLOCK_MONOTONIC_COARSE, &resolution);
        return std::int64_t{resolution.tv_sec} * 1'000'000'000 + resolution.tv_nsec;
    }();
    return tick;
}

void add(std::int64_t& spent, std::int64_t instructions) {
    spent += std::min(instructions, std::numeric_limits<std::int64_t>::max() - spent);
}

} // namespace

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
        add(detail::period.instructions, spent);
        if (instructions > 0 && detail::period.instructions >= instructions)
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
    if (sizedWork++ == 0 && detail::period.watched)
        detail::period.watched->sizedFrom.store(processorTimeOf(detail::period.watched->clock).count(),
                                                std::memory_order_release);
}

void Budget::endSizedWork(std::size_t bytes) {
    if (--sizedWork == 0 && detail::period.watched) {
        Watched& watched = *detail::period.watched;
        if (const std::int64_t from = watched.sizedFrom.load(std::memory_order_relaxed); from >= 0) {
            const std::int64_t spent = processorTimeOf(watched.clock).count() - from;
            watched.uncounted.fetch_add(uncountedOf(spent), std::memory_order_release);
            watched.sizedFrom.store(-1, std::memory_order_release);
        }
    }
    if (depth == 0 || stopped)
        return;
    add(detail::period.instructions,
        static_cast<std::int64_t>(static_cast<double>(bytes) * rates::kInstructionsPerWorkByte));
    if (instructions > 0 && detail::period.instructions >= instructions) {
        stopped = Stop::instructions;
        interruptInnermost();
    }
}

bool Budget::isSpent() const {
    return depth > 0 && (stopped || isPeriodSpent());
}

void Budget::renewFor(std::uint64_t key) const {
    const bool renewed = !detail::period.begun || detail::period.key != key;
    if (renewed) {
        detail::period.key = key;
        detail::period.begun = true;
        detail::period.instructions = 0;
    }
    if (time <= Processor::zero() || (!renewed && detail::period.armedFor == time))
        return;
    const std::shared_ptr<Watched>& watchedHere = watchedThread();
    detail::period.watched = watchedHere.get();
    Watched& watched = *watchedHere;
    const Processor now = processorTimeOf(watched.clock);
    if (renewed) {
        detail::period.started = now;
        detail::period.readProcessor = now.count();
        detail::period.readAt = detail::coarseNow();
        detail::period.exitAt = -1;
        watched.uncounted.store(0, std::memory_order_relaxed);
    }
    detail::period.armedFor = time;
    watched.arming.fetch_add(1, std::memory_order_relaxed);
    Watchdog::instance().arm(watchedHere, detail::period.started + time);
}

// The time between the last call's exit and this entry does not count. The processor time at that exit is not known,
// but is at most what it was at the last reading and the time since by the coarse clock, and a tick more, since a
// thread's processor time passes no faster than real time: so no more than the app's own work is left out.
void detail::enterAfterLongGap(Watched& watched, std::int64_t now) {
    const std::int64_t processor = processorTimeOf(watched.clock).count();
    const std::int64_t atExit =
        detail::period.readProcessor + (detail::period.exitAt - detail::period.readAt) + coarseTick();
    if (processor > atExit)
        watched.uncounted.fetch_add(processor - atExit, std::memory_order_release);
    detail::period.readProcessor = processor;
    detail::period.readAt = now;
}

void detail::readAtExit(Watched& watched, std::int64_t now) {
    detail::period.readProcessor = processorTimeOf(watched.clock).count();
    detail::period.readAt = now;
}

bool isStopped(lua_State* state) {
    const Budget* budget = budgetOf(state);
    return budget && budget->stopped;
}

bool skipsCalls(lua_State* state) {
    const Budget* budget = budgetOf(state);
    if (!budget || budget->stopped || budget->depth > 0 || runningCount() > 0 || !detail::period.begun)
        return false;
    // A call of another period renews the budget first, and one that renews at each call has its own.
    return budget->period && budget->period() == detail::period.key && budget->isPeriodSpent();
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
