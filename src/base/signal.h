#pragma once

#include "base/callback.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vosa {

// Keeps a listener connected to a Signal. Either of the two may go first.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<void> listener) : listener_(std::move(listener)) {}
    Connection(Connection&&) = default;
    Connection& operator=(Connection&&) = default;

    void disconnect() { listener_.reset(); }
    explicit operator bool() const { return listener_ != nullptr; }

private:
    std::shared_ptr<void> listener_;
};

// An event with any number of listeners, called in the order of their connection, all on one thread.
// A listener may connect and disconnect others or itself; one that is connected during an emission waits for the next.
template <class... Args>
class Signal {
public:
    using Listener = Callback<void(Args...)>;

    Connection connect(Listener listener) {
        std::erase_if(listeners_, [](const auto& held) { return held.expired(); });
        auto held = std::make_shared<Listener>(std::move(listener));
        listeners_.push_back(held);
        return Connection(std::move(held));
    }

    bool empty() const {
        return std::ranges::all_of(listeners_, [](const auto& held) { return held.expired(); });
    }

    void emit(Args... args) const {
        const auto listeners = listeners_;
        for (const auto& held : listeners) {
            if (const auto listener = held.lock())
                (*listener)(args...);
        }
    }

private:
    std::vector<std::weak_ptr<Listener>> listeners_;
};

} // namespace vosa
