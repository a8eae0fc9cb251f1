/*
 * Refuses numbers from scripts that the engine would assert on or overflow with. Compound values
 * are split into their parts until the check for a single float decides, and rules that relate the
 * parts, such as the order of a box's bounds, come after it.
 */
#include "physics/checks.h"

namespace vosa::physics {
namespace {

// The engine multiplies its numbers with each other, and that must not overflow a float.
constexpr float kLargestNumber = 1e9F;

} // namespace

void Sound::check(float number) {
    require(b2IsValid(number), "a number is not finite");
    require(b2Abs(number) <= kLargestNumber, "a number is too large");
}

void Sound::check(const b2Vec2& vector) {
    checkAll(vector.x, vector.y);
}

void Sound::check(const b2Transform& transform) {
    // The x axis of a rotation is its cosine and sine, so this covers both of its numbers.
    checkAll(transform.p, transform.q.GetXAxis());
}

void Sound::check(const b2Sweep& sweep) {
    checkAll(sweep.localCenter, sweep.c0, sweep.c, sweep.a0, sweep.a, sweep.alpha0);
}

void Sound::check(const b2AABB& box) {
    checkAll(box.lowerBound, box.upperBound);
    require(box.IsValid(), "the bounds of the box are crossed");
}

void Sound::check(const b2RayCastInput& ray) {
    // NonNegative checks itself when it is built, so checkAll then has nothing left to do for it.
    // The length comes last, when the coordinates are known to be finite.
    checkAll(ray.p1, ray.p2, NonNegative(ray.maxFraction));
    require(b2DistanceSquared(ray.p1, ray.p2) > 0, "the ray has no length");
}

void Sound::check(const b2Manifold& manifold) {
    // The engine uses this count to index a fixed array of points, so a larger one would read past
    // its end.
    require(0 <= manifold.pointCount && manifold.pointCount <= b2_maxManifoldPoints, "pointCount is out of range");
}

void Sound::check(const std::vector<b2Vec2>& points) {
    for (const b2Vec2& point : points)
        check(point);
}

NonNegative::NonNegative(float value) : value_(value) {
    Sound::check(value);
    require(value >= 0, "a number must not be negative");
}

void checkIndex(int index, int count) {
    require(0 <= index && index < count, "the index is out of range");
}

void checkUnchanged(int value, int truth) {
    require(value == truth, "the field can only be set to the value that it has");
}

void checkLimits(float lower, float upper) {
    require(lower <= upper, "the limits are crossed");
}

} // namespace vosa::physics
