#pragma once

#include "lua/error.h"

#include <box2d/box2d.h>

#include <span>
#include <vector>

// The engine asserts what it needs, and a failed assertion ends the process. So whatever comes from a script is
// checked first, and refused with a script error.
namespace vosa::physics {

using lua::require;

// The guard of every function that hands its arguments to the engine.
struct Sound {
    static void check(const auto&) {}
    static void check(float number);
    static void check(const b2Vec2& vector);
    static void check(const b2Transform& transform);
    static void check(const b2Sweep& sweep);
    static void check(const b2AABB& box);
    static void check(const b2RayCastInput& ray);
    static void check(const b2Manifold& manifold);
    static void check(const std::vector<b2Vec2>& points);

    static void checkAll(const auto&... values) { (check(values), ...); }
};

// An argument that is a finite number, and 0 or more.
class NonNegative {
public:
    explicit NonNegative(float value);
    operator float() const { return value_; }

private:
    float value_;
};

// How many passes a step makes over its constraints: each goes over all of them, so a script may not ask for a step
// that holds the app.
class Iterations {
public:
    static constexpr int kMost = 1000;

    explicit Iterations(int value) : value_(value) {}
    operator int() const { return value_; }

private:
    int value_;
};

void checkIndex(int index, int count);
void checkLimits(float lower, float upper);

// For a type or a count, which follows from its object and which the engine trusts blindly.
void checkUnchanged(int value, int truth);

// The first elements of an array that came with a count.
template <class T>
std::span<const T> firstOf(const std::vector<T>& elements, int count) {
    require(0 <= count && count <= std::ssize(elements), "the count is out of range for the array");
    return std::span(elements).first(count);
}

} // namespace vosa::physics
