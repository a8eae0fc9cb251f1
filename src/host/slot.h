#pragma once

#include "base/callback.h"
#include "host/log.h"

#include <exception>

namespace vosa::host {

// One of the fixed events of the host, with at most one handler. What the handler throws is logged and goes no further.
template <class... Args>
class Slot {
public:
    explicit Slot(const char* name) : name_(name) {}

    Slot& operator=(Callback<void(Args...)> handler) {
        handler_ = std::move(handler);
        return *this;
    }

    void fire(Args... args) const {
        try {
            handler_(args...);
        } catch (const std::exception& error) {
            logError("{}: {}:\n", name_, error.what());
        }
    }

private:
    const char* name_;
    Callback<void(Args...)> handler_;
};

} // namespace vosa::host
