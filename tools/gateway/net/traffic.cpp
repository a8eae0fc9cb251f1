#include "gateway/net/traffic.h"

namespace vosa::gateway {
namespace {

// A demo may run for days.
constexpr std::size_t kLongestLog = 10000;

} // namespace

void Traffic::inject(std::string route, Fault fault) {
    const std::lock_guard lock(mutex_);
    faults_.push_back(std::make_shared<Injected>(std::move(route), std::move(fault)));
}

void Traffic::release(std::string_view route) {
    const std::lock_guard lock(mutex_);
    for (const auto& injected : faults_)
        injected->released = injected->route == route;
    std::erase_if(faults_, [](const auto& injected) { return injected->released; });
    changed_.notify_all();
}

void Traffic::releaseAll() {
    const std::lock_guard lock(mutex_);
    for (const auto& injected : faults_)
        injected->released = true;
    faults_.clear();
    changed_.notify_all();
}

std::vector<LoggedRequest> Traffic::requests(std::string_view route) const {
    const std::lock_guard lock(mutex_);
    return matching(route);
}

bool Traffic::awaitRequests(std::string_view route, std::size_t count, Milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return matching(route).size() >= count; });
}

void Traffic::clearLog() {
    const std::lock_guard lock(mutex_);
    log_.clear();
}

int Traffic::heldCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::ranges::count_if(held_, [](const Held& held) { return !held.injected.released && held.connected(); }));
}

void Traffic::onHold(std::function<void()> notify) {
    const std::lock_guard lock(mutex_);
    onHold_ = std::move(notify);
}

void Traffic::hold(std::unique_lock<std::mutex>& lock, const Held& request) {
    const auto entry = held_.insert(held_.end(), request);
    onHold_();
    changed_.wait(lock, [&] { return request.injected.released || closed_; });
    held_.erase(entry);
}

std::optional<Reply> Traffic::pass(const Request& request, const StillConnected& connected,
                                   const std::function<Reply()>& serve) {
    std::unique_lock lock(mutex_);
    const auto logged = log_.emplace_back(std::make_shared<LoggedRequest>(LoggedRequest{request}));
    if (log_.size() > kLongestLog)
        log_.pop_front();
    changed_.notify_all();

    const auto injected = takeFault(request);
    const Fault& fault = injected->fault;
    if (fault.hold)
        hold(lock, {*injected, connected});
    if (fault.delay > 0ms)
        changed_.wait_for(lock, fault.delay, [&] { return injected->released || closed_; });
    if (fault.drop || closed_)
        return std::nullopt;

    lock.unlock();
    Reply reply = fault.answer ? *fault.answer : serve();
    if (fault.spoil)
        reply = fault.spoil(request, std::move(reply));
    lock.lock();

    if (fault.holdReply)
        hold(lock, {*injected, connected});
    logged->status = reply.status;
    return reply;
}

void Traffic::close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

// A request that no fault fits gets one that does nothing.
std::shared_ptr<const Traffic::Injected> Traffic::takeFault(const Request& request) {
    for (const auto& injected : faults_) {
        if (injected->fault.times > 0 && (injected->route.empty() || matchRoute(injected->route, request))) {
            --injected->fault.times;
            return injected;
        }
    }
    return std::make_shared<Injected>();
}

std::vector<LoggedRequest> Traffic::matching(std::string_view route) const {
    std::vector<LoggedRequest> found;
    for (const auto& logged : log_) {
        if (route.empty() || matchRoute(route, *logged))
            found.push_back(*logged);
    }
    return found;
}

} // namespace vosa::gateway
