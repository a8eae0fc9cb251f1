// Stands between the server and the service: logs every request, and spoils those that a test picks by their route
// ("PUT /api/devices/{id}", see matchRoute). Used from any thread.
#pragma once

#include "base/time.h"
#include "gateway/net/https_server.h"

#include <condition_variable>
#include <deque>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace vosa::gateway {

// What happens to a request, in the order of these members.
struct Fault {
    bool hold = false;                                 // it waits until the route is released
    Milliseconds delay{};                              // it waits this long in real time
    bool drop = false;                                 // its connection is closed, and it has no effect
    std::optional<Reply> answer;                       // it gets this reply, and has no effect
    std::function<Reply(const Request&, Reply)> spoil; // what it gets in place of the reply that was made
    bool holdReply = false;                            // its reply, already made, waits until the route is released
    int times = std::numeric_limits<int>::max();
};

struct LoggedRequest : Request {
    int status = 0; // 0 until it is answered, and for a dropped one
};

class Traffic {
public:
    // Where several faults fit a request, the oldest that is not used up applies. An empty route fits all.
    void inject(std::string route, Fault fault);

    // Ends the faults that were injected under this very text, and lets their requests go on.
    void release(std::string_view route);
    void releaseAll();

    // In the order of arrival; held ones are among them. Without a route, all of them.
    std::vector<LoggedRequest> requests(std::string_view route = {}) const;

    // Waits in real time for so many requests to have arrived. False if they do not.
    [[nodiscard]] bool awaitRequests(std::string_view route, std::size_t count = 1, Milliseconds limit = 10s) const;

    void clearLog();

    // How many requests wait for a release while their clients wait for them.
    int heldCount() const;

    // `notify` runs, on a server's thread, whenever that count has risen. It must not call back.
    void onHold(std::function<void()> notify);

    // The server's side: takes one request through the log and the faults to `serve`. Nothing means a drop.
    std::optional<Reply> pass(const Request& request, const StillConnected& connected,
                              const std::function<Reply()>& serve);

    // Drops the requests that wait, and all that follow.
    void close();

private:
    struct Injected {
        std::string route;
        Fault fault;
        bool released = false;
    };

    struct Held {
        const Injected& injected;
        const StillConnected& connected;
    };

    void hold(std::unique_lock<std::mutex>& lock, const Held& request);
    std::shared_ptr<const Injected> takeFault(const Request& request);
    std::vector<LoggedRequest> matching(std::string_view route) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::shared_ptr<Injected>> faults_;
    std::deque<std::shared_ptr<LoggedRequest>> log_;
    std::list<Held> held_;
    std::function<void()> onHold_ = [] {};
    bool closed_ = false;
};

} // namespace vosa::gateway
