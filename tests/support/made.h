#pragma once

#include "base/lifetime.h"

#include <stdexcept>
#include <vector>

namespace vosa::test {

// The fakes of one kind that the app has had made and still owns. `made->` is the newest.
template <class T>
class Made {
public:
    template <class... Args>
    std::unique_ptr<T> make(Args&&... args) {
        if (!available)
            return nullptr;
        auto fake = std::make_unique<T>(std::forward<Args>(args)...);
        std::erase_if(fakes_, [](const Weak<T>& held) { return !held; });
        fakes_.emplace_back(fake.get());
        ++total;
        return fake;
    }

    // Oldest first.
    std::vector<T*> all() const {
        std::vector<T*> living;
        for (const Weak<T>& held : fakes_) {
            if (held)
                living.push_back(held.get());
        }
        return living;
    }

    // The newest for which the member is true, such as the picker that is open.
    T& with(bool T::*member) const {
        return newest([&](const T& fake) { return fake.*member; });
    }

    T& operator*() const {
        return newest([](const T&) { return true; });
    }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return !all().empty(); }

    bool available = true; // false: the device has none
    int total = 0;         // ever made

private:
    T& newest(auto matches) const {
        for (auto held = fakes_.rbegin(); held != fakes_.rend(); ++held) {
            if (*held && matches(**held))
                return **held;
        }
        throw std::logic_error("The app holds no such host object");
    }

    std::vector<Weak<T>> fakes_;
};

} // namespace vosa::test
