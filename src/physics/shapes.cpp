/*
 * Checks shapes before the engine gets them, and makes from each the one or two engine shapes that
 * a fixture is built of. Building a polygon or chain refuses points that the engine cannot work
 * with, and sides runs checked again before it copies anything. A chain, or an edge with
 * neighbours, yields a front and a reversed back. Edge and Chain carry flags that tell a neighbour
 * that was set from a vertex that is merely zero, and their sides and getChildEdge depend on them.
 */
#include "physics/shapes.h"

#include "physics/checks.h"

#include <algorithm>

namespace vosa::physics {
namespace {

constexpr float kLeastArea = 2 * b2_epsilon;
constexpr float kWeldDistance = b2_linearSlop / 2;

// A corner that turns by less than this many radians is a straight line to the engine's floats.
constexpr float kLeastTurn = 1e-5F;

// Adds up signed triangles fanned out from the first corner. Clockwise corners give a negative
// area and are refused, as are fewer than three corners or an area that is not a number.
void checkArea(std::span<const b2Vec2> corners) {
    float area = 0;
    for (size_t i = 2; i < corners.size(); ++i)
        area += b2Cross(corners[i - 1] - corners[0], corners[i] - corners[0]) / 2;
    require(area > kLeastArea, "the polygon has no area");
}

void checkApart(const b2Vec2& a, const b2Vec2& b) {
    require(b2DistanceSquared(a, b) > b2_linearSlop * b2_linearSlop, "two vertices are too close");
}

void checkNewChain(const b2ChainShape& chain, std::span<const b2Vec2> points, size_t leastCount) {
    require(chain.m_count == 0, "the chain has its vertices already");
    require(points.size() >= leastCount, "the chain has too few vertices");
    for (size_t i = 1; i < points.size(); ++i)
        checkApart(points[i - 1], points[i]);
}

// Keeps the first of several points that lie close together. A point is compared with those kept,
// not with those dropped: of points at 0, 0.4 and 0.8 slops on a line, the second goes and the
// third stays.
std::vector<b2Vec2> welded(std::span<const b2Vec2> points) {
    std::vector<b2Vec2> distinct;
    for (const b2Vec2& point : points) {
        if (std::ranges::none_of(distinct,
                                 [&](const b2Vec2& seen) { return b2Distance(seen, point) <= kWeldDistance; }))
            distinct.push_back(point);
    }
    return distinct;
}

// The cross product is both lengths times the sine of the turn, so the test depends on the angle
// and not on the size of the shape. A side without length counts as no turn.
bool turnsLeft(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
    return b2Cross(b - a, c - b) > kLeastTurn * b2Distance(a, b) * b2Distance(b, c);
}

// Counter-clockwise: the lower half from left to right, then the upper half back.
std::vector<b2Vec2> convexHull(std::vector<b2Vec2> points) {
    std::ranges::sort(points, {}, [](const b2Vec2& point) { return std::pair(point.x, point.y); });
    std::vector<b2Vec2> hull;
    for (int half = 0; half < 2; ++half) {
        const size_t start = hull.size();
        for (const b2Vec2& point : points) {
            // A last corner that no longer turns left towards the new point lies inside the hull
            // or on its border. Looking no further back than start protects the half already done.
            while (hull.size() >= start + 2 && !turnsLeft(hull[hull.size() - 2], hull.back(), point))
                hull.pop_back();
            hull.push_back(point);
        }
        // The last point of one half is the first of the other. For a unit square, the lower half
        // leaves (0, 0) and (1, 0), the upper half (1, 1) and (0, 1). A lone point leaves an empty
        // hull.
        hull.pop_back();
        std::ranges::reverse(points);
    }
    return hull;
}

Shape::Sides edgeSides(const b2EdgeShape& edge, const b2Vec2& before, const b2Vec2& after) {
    auto front = std::make_unique<b2EdgeShape>(edge);
    auto back = std::make_unique<b2EdgeShape>(edge);
    front->SetOneSided(before, edge.m_vertex1, edge.m_vertex2, after);
    // Running the other way turns the colliding side over, so the neighbours change places too.
    back->SetOneSided(after, edge.m_vertex2, edge.m_vertex1, before);
    return {std::move(front), std::move(back)};
}

Shape::Sides chainSides(const b2ChainShape& chain, const b2Vec2& before, const b2Vec2& after) {
    std::vector points(chain.m_vertices, chain.m_vertices + chain.m_count);
    // A chain owns its array of vertices, so a plain copy would share it with the original.
    // CreateChain makes a new array, but takes no radius; that is carried over at the end.
    auto front = std::make_unique<b2ChainShape>();
    auto back = std::make_unique<b2ChainShape>();
    front->CreateChain(points.data(), chain.m_count, before, after);
    std::ranges::reverse(points);
    back->CreateChain(points.data(), chain.m_count, after, before);
    front->m_radius = back->m_radius = chain.m_radius;
    return {std::move(front), std::move(back)};
}

} // namespace

// The type decides the cast. Shapes that were never filled in fail here: a polygon for its area, a
// chain for its count, and an edge because both its ends are at the origin.
b2Shape& Shape::checked() {
    b2Shape& shape = engine();
    if (shape.m_type == b2Shape::e_circle) {
        Sound::check(static_cast<b2CircleShape&>(shape).m_p);
    } else if (shape.m_type == b2Shape::e_edge) {
        const auto& edge = static_cast<b2EdgeShape&>(shape);
        Sound::checkAll(edge.m_vertex0, edge.m_vertex1, edge.m_vertex2, edge.m_vertex3);
        checkApart(edge.m_vertex1, edge.m_vertex2);
    } else if (shape.m_type == b2Shape::e_polygon) {
        const auto& polygon = static_cast<b2PolygonShape&>(shape);
        Sound::check(polygon.m_centroid);
        checkArea(std::span(polygon.m_vertices, polygon.m_count));
    } else {
        const auto& chain = static_cast<b2ChainShape&>(shape);
        require(chain.m_count > 0, "the chain has too few vertices");
        Sound::checkAll(chain.m_prevVertex, chain.m_nextVertex);
    }
    return shape;
}

b2Shape& Shape::checkedWithChild(int childIndex) {
    b2Shape& shape = checked();
    checkIndex(childIndex, shape.GetChildCount());
    return shape;
}

// Works from the engine's fields alone, without the flags of Edge and Chain.
Shape::Sides Shape::sides() {
    const b2Shape& shape = checked();
    if (shape.m_type == b2Shape::e_circle)
        return {std::make_unique<b2CircleShape>(static_cast<const b2CircleShape&>(shape))};
    if (shape.m_type == b2Shape::e_polygon)
        return {std::make_unique<b2PolygonShape>(static_cast<const b2PolygonShape&>(shape))};
    if (shape.m_type == b2Shape::e_chain) {
        const auto& chain = static_cast<const b2ChainShape&>(shape);
        return chainSides(chain, chain.m_prevVertex, chain.m_nextVertex);
    }
    const auto& edge = static_cast<const b2EdgeShape&>(shape);
    return edge.m_oneSided ? edgeSides(edge, edge.m_vertex0, edge.m_vertex3)
                           : Sides{std::make_unique<b2EdgeShape>(edge)};
}

void Polygon::set(std::span<const b2Vec2> points) {
    require(points.size() >= 3 && points.size() <= b2_maxPolygonVertices, "a polygon has 3 to 8 vertices");
    // The engine finds the hull too, but has no way to say that there is none.
    const auto hull = convexHull(welded(points));
    // Points on one line leave a hull without area, which is refused here before the engine sees
    // it.
    checkArea(hull);
    Set(hull.data(), static_cast<int>(hull.size()));
}

void Polygon::setAsBox(float halfWidth, float halfHeight, const b2Vec2& center, float angle) {
    Sound::checkAll(halfWidth, halfHeight);
    // Two negative halves would also give a positive product. Testing the width alone means that
    // the height must be positive too.
    require(halfWidth > 0 && 4 * halfWidth * halfHeight > kLeastArea, "the polygon has no area");
    SetAsBox(halfWidth, halfHeight, center, angle);
}

void Edge::set(const b2Vec2& from, const b2Vec2& to) {
    SetTwoSided(from, to);
    hasVertex0 = hasVertex3 = false;
}

// An end without a neighbour gets one that folds back along the shape, which leaves that end solid all round.
Shape::Sides Edge::sides() {
    if (!hasVertex0 && !hasVertex3)
        return Shape::sides();
    checked();
    // An edge from (0, 0) to (1, 0) with only a vertex after it gets (1, 0) as the vertex before
    // it.
    return edgeSides(*this, hasVertex0 ? m_vertex0 : m_vertex2, hasVertex3 ? m_vertex3 : m_vertex1);
}

Shape::Sides Chain::sides() {
    checked();
    // The second and the second to last vertex exist, because createChain and createLoop take no
    // fewer than 2 and 3 points.
    return chainSides(*this, hasPrevVertex ? m_prevVertex : m_vertices[1],
                      hasNextVertex ? m_nextVertex : m_vertices[m_count - 2]);
}

void Chain::createLoop(std::span<const b2Vec2> points) {
    checkNewChain(*this, points, 3);
    checkApart(points.back(), points.front());
    CreateLoop(points.data(), static_cast<int>(points.size()));
    // The engine repeats the first vertex at the end and fills in both neighbours itself: 3 points
    // become 4 vertices and 3 child edges.
    hasPrevVertex = hasNextVertex = true;
}

void Chain::createChain(std::span<const b2Vec2> points) {
    checkNewChain(*this, points, 2);
    // The zeros only fill the parameters, and the flags mark them as absent. Neighbours set
    // earlier are lost, so they must be set after this call.
    CreateChain(points.data(), static_cast<int>(points.size()), b2Vec2_zero, b2Vec2_zero);
    hasPrevVertex = hasNextVertex = false;
}

void Chain::setPrevVertex(const b2Vec2& vertex) {
    m_prevVertex = vertex;
    hasPrevVertex = true;
}

void Chain::setNextVertex(const b2Vec2& vertex) {
    m_nextVertex = vertex;
    hasNextVertex = true;
}

void Chain::getChildEdge(Edge& edge, int index) {
    checkedWithChild(index);
    GetChildEdge(&edge, index);
    edge.m_oneSided = false;
    edge.hasVertex0 = index > 0 || hasPrevVertex;
    // Child i runs from vertex i to i + 1. With 4 vertices the children are 0 to 2, and only child
    // 2 needs hasNextVertex to have a vertex after it.
    edge.hasVertex3 = index < m_count - 2 || hasNextVertex;
}

bool rayCast(const b2Shape& shape, b2RayCastOutput& output, const b2RayCastInput& ray, const b2Transform& transform,
             int childIndex) {
    if (shape.m_type != b2Shape::e_edge)
        return shape.RayCast(&output, ray, transform, childIndex);
    // A one-sided edge ignores a ray from behind. The flag is cleared in a copy, so the shape
    // itself still collides on one side.
    b2EdgeShape edge = static_cast<const b2EdgeShape&>(shape);
    edge.m_oneSided = false;
    return edge.RayCast(&output, ray, transform, childIndex);
}

} // namespace vosa::physics
