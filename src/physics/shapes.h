#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <span>

// The shapes that scripts hold: the engine's, with the members it no longer has.
namespace vosa::physics {

// Any shape, the script's own or a fixture's.
class Shape {
public:
    // What a fixture is made of. The engine's chains, and its edges with neighbours, collide on one side only, so
    // they come with a reversed twin for the other.
    struct Sides {
        std::unique_ptr<b2Shape> front;
        std::unique_ptr<b2Shape> back;
    };

    virtual ~Shape() = default;

    virtual b2Shape& engine() = 0;
    virtual Sides sides();
    virtual void setRadius(float radius) { engine().m_radius = radius; }

    // The engine's shape, once it is known to be fit for use.
    b2Shape& checked();
    b2Shape& checkedWithChild(int childIndex);
};

struct Circle final : Shape, b2CircleShape {
    b2Shape& engine() override { return *this; }
};

struct Polygon final : Shape, b2PolygonShape {
    b2Shape& engine() override { return *this; }

    // Makes it the convex hull of the points.
    void set(std::span<const b2Vec2> points);
    void setAsBox(float halfWidth, float halfHeight, const b2Vec2& center, float angle);
};

struct Edge final : Shape, b2EdgeShape {
    Edge() { set(b2Vec2_zero, b2Vec2_zero); }

    b2Shape& engine() override { return *this; }
    Sides sides() override;

    void set(const b2Vec2& from, const b2Vec2& to);

    bool hasVertex0 = false;
    bool hasVertex3 = false;
};

struct Chain final : Shape, b2ChainShape {
    Chain() { m_prevVertex = m_nextVertex = b2Vec2_zero; }

    b2Shape& engine() override { return *this; }
    Sides sides() override;

    void createLoop(std::span<const b2Vec2> points);
    void createChain(std::span<const b2Vec2> points);
    void setPrevVertex(const b2Vec2& vertex);
    void setNextVertex(const b2Vec2& vertex);
    void getChildEdge(Edge& edge, int index);

    bool hasPrevVertex = false;
    bool hasNextVertex = false;
};

// Like the engine's ray cast, but it hits an edge from either side.
bool rayCast(const b2Shape& shape, b2RayCastOutput& output, const b2RayCastInput& ray, const b2Transform& transform,
             int childIndex);

} // namespace vosa::physics
