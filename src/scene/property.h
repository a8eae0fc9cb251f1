#pragma once

#include "base/geometry.h"
#include "base/lifetime.h"

namespace vosa::scene {

// A number of a node that reads and assigns like a double. It knows its owner, so that a tween of it dies with the
// node, and it can raise a flag at every write.
class Property {
public:
    Property(const Lifetime& owner, double value, bool* changed = nullptr)
        : owner_(owner), changed_(changed), value_(value) {}
    Property(const Property&) = delete;

    operator double() const { return value_; }
    double get() const { return value_; }
    const Lifetime& owner() const { return owner_; }

    Property& operator=(double value) {
        value_ = value;
        if (changed_)
            *changed_ = true;
        return *this;
    }

    // Copies the value alone, which is harmless when it is the property's own.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    Property& operator=(const Property& other) { return *this = other.value_; }
    Property& operator+=(double amount) { return *this = value_ + amount; }
    Property& operator-=(double amount) { return *this = value_ - amount; }
    Property& operator*=(double factor) { return *this = value_ * factor; }

private:
    const Lifetime& owner_;
    bool* changed_;
    double value_;
};

struct AxesProperty {
    AxesProperty(const Lifetime& owner, double value, bool* changed)
        : x(owner, value, changed), y(owner, value, changed), z(owner, value, changed) {}

    Property x;
    Property y;
    Property z;
};

struct SizeProperty {
    SizeProperty(const Lifetime& owner, Size size, bool* changed)
        : width(owner, size.width, changed), height(owner, size.height, changed) {}

    operator Size() const { return {width, height}; }

    Property width;
    Property height;
};

} // namespace vosa::scene
