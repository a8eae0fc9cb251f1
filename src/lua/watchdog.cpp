#include "lua/watchdog.h"

#include "base/rates.h"
#include "lua/running.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vosa::lua {
namespace {

// The signal with which the watchdog tells a thread that its time is spent: one of the real-time signals, which the
// app uses for nothing else.
int expirySignal() {
    return SIGRTMIN + 4;
}

// On the thread whose time is spent: it has the innermost script stop at its next instruction. Outside a call there is
// none, and the next call finds the expiry itself.
void onExpirySignal(int) {
    const int saved = errno;
    interruptInnermost();
    errno = saved;
}

constexpr Processor kResignal = std::chrono::milliseconds(rates::kResignalMs);

thread_local std::shared_ptr<Watched> watchedHere;

} // namespace

Processor processorTimeOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

const std::shared_ptr<Watched>& watchedThread() {
    if (!watchedHere) {
        watchedHere = std::make_shared<Watched>();
        watchedHere->thread = pthread_self();
        pthread_getcpuclockid(pthread_self(), &watchedHere->clock);
    }
    return watchedHere;
}

std::int64_t uncountedOf(std::int64_t spent) {
    return spent - spent / rates::kSizedTimeShare;
}

struct Watchdog::Shared {
    struct Armed {
        std::shared_ptr<Watched> watched;
        std::uint64_t arming;
        Processor deadline;
        bool expired = false;
    };

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Armed> armed;
    bool quit = false;
    std::thread thread;
};

Watchdog& Watchdog::instance() {
    static Watchdog watchdog;
    return watchdog;
}

Watchdog::Watchdog() : shared_(std::make_unique<Shared>()) {
    struct sigaction action {};
    action.sa_handler = onExpirySignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(expirySignal(), &action, nullptr);
    shared_->thread = std::thread([this] { run(); });
}

Watchdog::~Watchdog() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->quit = true;
    }
    shared_->wake.notify_one();
    shared_->thread.join();
}

void Watchdog::arm(const std::shared_ptr<Watched>& watched, Processor deadline) {
    {
        const std::lock_guard lock(shared_->mutex);
        std::erase_if(shared_->armed, [&](const Shared::Armed& armed) { return armed.watched == watched; });
        shared_->armed.push_back({watched, watched->arming.load(std::memory_order_relaxed), deadline});
    }
    shared_->wake.notify_one();
}

void Watchdog::disarm(const Watched& watched) {
    const std::lock_guard lock(shared_->mutex);
    std::erase_if(shared_->armed, [&](const Shared::Armed& armed) { return armed.watched.get() == &watched; });
}

void Watchdog::run() {
    std::unique_lock lock(shared_->mutex);
    while (!shared_->quit) {
        std::optional<Processor> sleep;
        std::erase_if(shared_->armed, [&](Shared::Armed& armed) {
            Watched& watched = *armed.watched;
            if (watched.arming.load(std::memory_order_relaxed) != armed.arming)
                return true;
            if (!armed.expired) {
                // Whether a call runs first: the thread adds the time since its last call to what does not count
                // before it says that the next one runs, and between two calls nothing expires.
                const bool inCall = watched.inCall.load(std::memory_order_seq_cst);
                const Processor now = processorTimeOf(watched.clock);
                // The work's start first: a work that has ended has added its time to what does not count.
                const std::int64_t sizedFrom = watched.sizedFrom.load(std::memory_order_acquire);
                std::int64_t uncounted = watched.uncounted.load(std::memory_order_acquire);
                if (sizedFrom >= 0)
                    uncounted += uncountedOf(now.count() - sizedFrom);
                const Processor left = armed.deadline + Processor(uncounted) - now;
                if (left > Processor::zero() || !inCall) {
                    const Processor wait = left > Processor::zero() ? left : kResignal;
                    sleep = std::min(sleep.value_or(wait), wait);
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
            shared_->wake.wait_for(lock, *sleep);
        else
            shared_->wake.wait(lock);
    }
}

} // namespace vosa::lua
