#pragma once

#include "base/callback.h"
#include "host/event_queue.h"
#include "host/log.h"

#include <exception>
#include <memory>

namespace vosa::host {

// An event of a device service. The app assigns a handler, and the host posts to it from any thread. An event whose
// service is gone by then is dropped, and what a handler throws is logged and goes no further.
template <class... Args>
class AsyncCallback {
public:
    using Handler = Callback<void(Args...)>;

    explicit AsyncCallback(const char* name) : name_(name) {}
    AsyncCallback(const AsyncCallback&) = delete;

    AsyncCallback& operator=(Handler handler) {
        *handler_ = std::move(handler);
        return *this;
    }

    // Has the handler run later, on the app thread.
    void post(EventQueue& events, Args... args) const { postFor(FrameWanted::drawn, events, args...); }

    // The same, with what the event asks of the frame after it.
    void postFor(FrameWanted frame, EventQueue& events, Args... args) const {
        events.post(
            [name = name_, held = std::weak_ptr(handler_), args...] {
                if (const auto handler = held.lock())
                    run(name, *handler, args...);
            },
            frame);
    }

    // Runs the handler now: for the host's own event loop, which is not inside a call from the app.
    void deliver(Args... args) const { run(name_, *handler_, args...); }

private:
    static void run(const char* name, const Handler& handler, Args... args) {
        try {
            handler(args...);
        } catch (const std::exception& error) {
            logError("(CALLBACK ERROR) {}: {}:\n", name, error.what());
        }
    }

    const char* name_;
    const std::shared_ptr<Handler> handler_ = std::make_shared<Handler>();
};

} // namespace vosa::host
