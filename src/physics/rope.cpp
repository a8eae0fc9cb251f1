/*
 * Simulates a string of points by correcting their positions and deriving the velocities from the
 * result. A definition becomes points with rest lengths and angles; a step then predicts
 * positions, corrects them in passes and reads off the velocities. The passes change the points in
 * place, so each correction sees the ones before it. A point whose inverse mass is zero stays
 * where it is throughout.
 */
#include "physics/rope.h"

#include "physics/checks.h"

#include <cmath>

namespace vosa::physics {
namespace {

// The signed turn from a to b, positive to the left: from (1, 0) to (0, 1) it is pi / 2.
float angleBetween(const b2Vec2& a, const b2Vec2& b) {
    return std::atan2(b2Cross(a, b), b2Dot(a, b));
}

} // namespace

void Rope::initialize(const RopeDef& def) {
    require(def.count >= 3, "a rope has at least 3 vertices");
    Sound::checkAll(def.vertices, def.gravity, NonNegative(def.damping));
    const auto vertices = firstOf(def.vertices, def.count);
    const auto masses = firstOf(def.masses, def.count);

    std::vector<Point> points;
    for (size_t i = 0; i < vertices.size(); ++i) {
        Point point{.position = vertices[i], .inverseMass = NonNegative(masses[i]) > 0 ? 1 / masses[i] : 0};
        if (i > 0)
            point.restLength = b2Distance(vertices[i - 1], vertices[i]);
        if (i > 0 && i + 1 < vertices.size())
            point.restAngle = angleBetween(vertices[i] - vertices[i - 1], vertices[i + 1] - vertices[i]);
        points.push_back(point);
    }
    // The rope is unchanged up to here, so a definition refused above leaves the old one in place.
    points_ = std::move(points);
    gravity_ = def.gravity;
    damping_ = def.damping;
    stretchStiffness_ = def.k2;
    bendStiffness_ = def.k3;
}

void Rope::step(float seconds, int iterations) {
    // The last loop divides by this time, so a step of zero must stop here.
    if (NonNegative(seconds) == 0)
        return;
    // Exponential decay cannot reverse a velocity, however long the step. A damping of 0.1 over 1
    // second keeps about 0.905 of it.
    const float kept = std::exp(-seconds * damping_);
    for (Point& point : points_) {
        if (point.inverseMass > 0)
            point.velocity = kept * (point.velocity + seconds * gravity_);
        point.previous = point.position;
        point.position += seconds * point.velocity;
    }
    for (int pass = 0; pass < iterations; ++pass) {
        relaxStretch();
        relaxBend();
        relaxStretch();
    }
    for (Point& point : points_)
        point.velocity = (1 / seconds) * (point.position - point.previous);
}

void Rope::setAngle(float angle) {
    for (Point& point : points_)
        point.restAngle = angle;
}

std::vector<b2Vec2> Rope::vertices() const {
    std::vector<b2Vec2> vertices;
    for (const Point& point : points_)
        vertices.push_back(point.position);
    return vertices;
}

void Rope::relaxStretch() {
    for (size_t i = 1; i < points_.size(); ++i) {
        Point& a = points_[i - 1];
        Point& b = points_[i];
        const float weight = a.inverseMass + b.inverseMass;
        if (weight == 0)
            continue;
        b2Vec2 direction = b.position - a.position;
        // With a stiffness of 0.9, inverse masses of 1 and a link of 3 that should be 2, the pull
        // is 0.45. Both ends move that far, which leaves 2.1.
        const float pull = stretchStiffness_ * (direction.Normalize() - b.restLength) / weight;
        a.position += pull * a.inverseMass * direction;
        b.position -= pull * b.inverseMass * direction;
    }
}

void Rope::relaxBend() {
    for (size_t i = 2; i < points_.size(); ++i) {
        Point& a = points_[i - 2];
        Point& b = points_[i - 1];
        Point& c = points_[i];
        const b2Vec2 in = b.position - a.position;
        const b2Vec2 out = c.position - b.position;
        // A link without length has no direction, and its slope would divide by zero.
        if (in.Length() < b2_epsilon || out.Length() < b2_epsilon)
            continue;

        // How the angle changes as each point moves.
        const b2Vec2 slopeA = (1 / in.LengthSquared()) * in.Skew();
        const b2Vec2 slopeC = (1 / out.LengthSquared()) * out.Skew();
        // Moving all three points together does not change the angle, so the slopes must add up to
        // zero.
        const b2Vec2 slopeB = -(slopeA + slopeC);
        const float weight = a.inverseMass * slopeA.LengthSquared() + b.inverseMass * slopeB.LengthSquared() +
                             c.inverseMass * slopeC.LengthSquared();
        if (weight == 0)
            continue;
        // The remainder takes the shorter way round: an angle of 3 against a rest angle of -3 is
        // off by about -0.28, not by 6.
        const float push = bendStiffness_ * std::remainder(angleBetween(in, out) - b.restAngle, 2 * b2_pi) / weight;
        a.position -= push * a.inverseMass * slopeA;
        b.position -= push * b.inverseMass * slopeB;
        c.position -= push * c.inverseMass * slopeC;
    }
}

} // namespace vosa::physics
