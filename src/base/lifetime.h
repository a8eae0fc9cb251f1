#pragma once

#include <cassert>
#include <memory>
#include <type_traits>
#include <utility>

namespace vosa {

// A base for objects that hand out callbacks or references which may outlive them. It needs no shared_ptr to the
// object, so it works in constructors too. What it hands out is used on the object's own thread.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Wraps a function so that it does nothing (and gives a default-made result) once this object is gone.
    template <class F>
    auto guarded(F function) const {
        return Guard<F>{token(), std::move(function)};
    }

    // Expires when this object is gone.
    std::weak_ptr<const void> token() const { return alive_; }

protected:
    ~Lifetime() = default;

    // Counts the object as gone ahead of its destruction.
    void endLifetime() { alive_.reset(); }

private:
    template <class F>
    struct Guard {
        template <class... Args>
        std::invoke_result_t<F&, Args...> operator()(Args&&... args) const {
            if (owner.expired())
                return std::invoke_result_t<F&, Args...>();
            return function(std::forward<Args>(args)...);
        }

        std::weak_ptr<const void> owner;
        mutable F function;
    };

    std::shared_ptr<const void> alive_ = std::make_shared<char>();
};

// A pointer that does not own, and turns null when its Lifetime is gone.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : object_(object), alive_(object ? object->token() : std::weak_ptr<const void>()) {}

    // For an interface, or a part, of something that has a Lifetime.
    Weak(T& object, const Lifetime& owner) : object_(&object), alive_(owner.token()) {}

    template <class U>
    Weak(const std::shared_ptr<U>& object) : Weak(object.get()) {}

    T* get() const { return alive_.expired() ? nullptr : object_; }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const { return *operator->(); }

    T* operator->() const {
        assert(get() && "the object is gone");
        return object_;
    }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> alive_;
};

} // namespace vosa
