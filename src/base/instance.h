#pragma once

#include <cassert>

namespace vosa {

// A base for the few objects of which a running app has exactly one. The application owns them; `instance()` only
// reaches the one that lives now, so a test can start and stop the app many times.
template <class T>
class Instance {
public:
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    static T& instance() {
        assert(current_ && "the app is not running");
        return *static_cast<T*>(current_);
    }

    static bool hasInstance() { return current_ != nullptr; }

protected:
    Instance() {
        assert(!current_ && "there is one already");
        current_ = this;
    }

    ~Instance() { current_ = nullptr; }

private:
    static inline Instance* current_ = nullptr;
};

} // namespace vosa
