/*
 * Tries the module's value types, shapes, collision functions and trees directly, mostly without
 * stepping a world. Each test is one script on a fresh state and uses the prelude's helpers V,
 * box, circle, chain and at. Results that are exact in floats are compared with ==, and those that
 * pass through a rotation, a root or an iteration with near.
 */
#include "physics/module.h"
#include "physics/script.h"

#include <lua.hpp>

namespace vosa::physics {
namespace {

using Types = Script;

// The count covers the whole table, so adding or removing a name means changing 147. b2Body
// returns the body it is given, and no value at all without one.
TEST_F(Types, TheModuleIsOneTableOfAllItsNames) {
    // Opening the module again leaves its table on the stack, which lua_setglobal takes off; it
    // must be the very table that require returns.
    openBox2d(state_.get(), nullptr);
    lua_setglobal(state_.get(), "again");
    run(R"(
        assert(again == require 'box2d')
        local count = 0
        for _ in pairs(again) do count = count + 1 end
        assert(count == 147, count)
        assert(e_motorJoint == 11 and b2_nullFeature == 255 and e_nullProxy == -1 and e_atUpperLimit == 2)
        assert(b2_velocityThreshold == 1 and b2_toiBaugarte == 0.75)
        assert(b2Body(ground) == ground and select('#', b2Body()) == 0)
    )");
}

// Missing or nil arguments leave zeros, so b2Rot() has a cosine of 0 and is not the identity.
// Reading def.position gives a view into the record, which also keeps it alive, while a
// constructor copies its arguments. indexB is the second byte of key, so 1 there reads as 256.
TEST_F(Types, RecordsStartAtZeroAndChangeInPlace) {
    run(R"(
        assert(V(3) == V(3, 0) and b2Rot().c == 0 and b2Sweep(nil, V(1, 2)).c0.y == 2)
        local def = b2BodyDef()
        def.position.x = 1
        def.position:Set(def.position.x, 2)
        local position = def.position
        assert(world:CreateBody(def):GetPosition() == V(1, 2))
        def = nil
        collectgarbage()
        assert(position == V(1, 2))

        local source = V(1, 1)
        local transform = b2Transform(source)
        source.x = 5
        assert(transform.p.x == 1)

        local manifold = b2Manifold()
        manifold.points[1].id.cf.indexB = 1
        assert(manifold.points[1].id.key == 256 and #manifold.points == 2)
        local cache = b2SimplexCache(0, 2, {4, 5})
        cache.indexA[2] = 6
        assert(cache.indexA[0] == 4 and cache.indexA[2] == 6)
    )");
}

// Four numbers fill a b2Mat22 row by row, while vectors and the text form give columns: 1, 2, 3, 4
// has the columns (1, 3) and (2, 4). Equality is exact, as 2^-23 is the smallest step of a float
// above 1.
TEST_F(Types, OperatorsAndTextForms) {
    run(R"(
        assert(V(1, 2) * 3 == V(3, 6) and '3' * V(1, 2) == V(3, 6) and -V(1, 2) + V(2, 2) - V(0, 1) == V(1, -1))
        assert(V(1, 2) ~= b2Vec3(1, 2) and b2Mat22(1, 2, 3, 4) == b2Mat22(V(1, 3), V(2, 4)))
        assert(b2Mat22(1, 0, 0, 1) ~= b2Mat22(1, 0, 0, 1 + 2 ^ -23) and b2Mat33() == b2Mat33() and at(1, 2) ~= at(2, 1))
        assert(tostring(V(1, 2)) == 'b2Vec2[1.000000, 2.000000]')
        assert(tostring(b2Vec3(1, 2, 3)) == 'b2Vec3[1.000000, 2.000000, 3.000000]')
        assert(tostring(b2Mat22(1, 2, 3, 4)) == 'b2Mat22[[1.000000, 3.000000]T, [2.000000, 4.000000]T]')
        assert(tostring(b2Rot(0)) == 'b2Rot(0.0000000, 1.0000000)')
        assert(not V(0 / 0, 0):IsValid() and not b2IsValid(1 / 0))
    )");
}

// The order of operands picks the overload: (1, 2) x 2 is (4, -2), and 2 x (1, 2) is its opposite.
// Combine with two boxes replaces the old bounds, while with one it extends them. Had the initial
// zero box been kept, the lower bound would end at (-1, 0).
TEST_F(Types, OverloadsFollowTheOperands) {
    run(R"(
        local x, y, z = b2Vec3(1), b2Vec3(0, 1), b2Vec3(0, 0, 1)
        assert(b2Dot(V(1, 2), V(3, 4)) == 11 and b2Dot(x, y) == 0 and b2Cross(x, y) == z)
        assert(b2Cross(V(1, 0), V(0, 1)) == 1 and b2Cross(V(1, 2), 2) == V(4, -2) and b2Cross(2, V(1, 2)) == V(-4, 2))
        local m = b2Mat22(1, 2, 3, 4)
        assert(b2Mul(m, V(1, 0)) == V(1, 3) and b2MulT(m, V(1, 0)) == V(1, 2) and b2Mul(b2Mat33(y, z, x), x) == y)
        assert(b2Mul(m, m:GetInverse()) == b2Mat22(1, 0, 0, 1) and b2Abs(b2Mat22(-1, 2, -3, 4)) == m)
        local turn = b2Transform(V(1, 0), b2Rot(math.pi / 2))
        near(b2Mul(turn, V(1, 0)), V(1, 1))
        near(b2MulT(turn, V(1, 1)), V(1, 0))
        near(b2MulT(turn.q, b2Mul(turn, turn).q):GetAngle(), math.pi / 2)
        assert(b2Distance(V(), V(3, 4)) == 5 and b2Clamp(V(5, -5), V(), V(1, 1)) == V(1, 0))
        local bounds = b2AABB()
        bounds:Combine(b2AABB(V(1, 1), V(2, 2)), b2AABB(V(3, 3), V(4, 4)))
        bounds:Combine(b2AABB(V(-1, 1), V(0, 2)))
        assert(bounds.lowerBound == V(-1, 1) and bounds.upperBound == V(4, 4))
    )");
}

// Of the six points, (1, 1) lies inside and (1, 0) on an edge, so four corners remain, with area 4
// and mass 12 at density 3. Elements of m_vertices are copies, so the 99 never reaches the
// polygon. The last edge of the path has no following vertex until SetNextVertex gives one. A
// shape read from a fixture shows the common members only, hence no m_p.
TEST_F(Types, ShapesAnswerTheirOwnMembersAndTheBases) {
    run(R"(
        local polygon = b2PolygonShape(5)
        polygon:Set({V(0, 0), V(2, 2), V(1, 1), V(2, 0), V(1, 0), V(0, 2)}, 6)
        assert(polygon.m_count == 4 and polygon:GetType() == e_polygon and polygon.Clone == nil)
        near(polygon.m_centroid, V(1, 1))
        polygon.m_count, polygon.m_type = 4, e_polygon
        polygon.m_vertices[0].x = 99
        assert(call(b2PolygonShape(), 'Set', polygon.m_vertices, 4):GetVertex(0) == V(2, 0))
        local mass = b2MassData()
        polygon:ComputeMass(mass, 3)
        near(mass.mass, 12)
        polygon:SetAsBox(2, 1, V(5, 0), math.pi / 2)
        assert(polygon:TestPoint(identity, V(5, 1.9)) and not polygon:TestPoint(identity, V(6.1, 0)))

        local path, edge = chain{V(0, 0), V(1, 0), V(2, 1)}, b2EdgeShape()
        path:GetChildEdge(edge, 1)
        assert(edge.m_vertex0 == V(0, 0) and edge.m_hasVertex0 and not edge.m_hasVertex3)
        path:SetNextVertex(V(3, 3))
        path:GetChildEdge(edge, 1)
        assert(edge.m_vertex3 == V(3, 3) and edge.m_hasVertex3)

        local held = ground:CreateFixture(circle(2), 0):GetShape()
        collectgarbage()
        assert(held.m_radius == 2 and held:GetType() == e_circle and held.m_p == nil)
    )");
}

// The box ends at 1 and the circle starts at 0.5, which makes the separation -0.5. Circles of
// radius 1 and 2 with centres 5 apart leave a distance of 2. For the impact, the second moves from
// 10 to 0 and touches at 3, after 0.7 of the way. The proxies must work although their shapes have
// been collected.
TEST_F(Types, CollisionDistanceAndImpact) {
    run(R"(
        local manifold, placed, before, after = b2Manifold(), b2WorldManifold(), {}, {}
        b2CollidePolygonAndCircle(manifold, box(1, 1), identity, circle(1), at(1.5, 0))
        placed:Initialize(manifold, identity, 0, at(1.5, 0), 1)
        near(placed.normal, V(1, 0))
        near(placed.separations[0], -0.5)
        b2GetPointStates(before, after, b2Manifold(), manifold)
        assert(before[0] == b2_nullState and after[0] == b2_addState)
        assert(b2TestOverlap1(circle(1), 0, circle(1), 0, identity, at(1.9, 0)))
        assert(not b2TestOverlap2(b2AABB(V(), V(1, 1)), b2AABB(V(2, 2), V(3, 3))))
        local clipped = {}
        assert(b2ClipSegmentToLine(clipped, {b2ClipVertex(V(0, 0)), b2ClipVertex(V(4, 0))}, V(1, 0), 1, 0) == 2)
        near(clipped[1].v, V(1, 0))

        local input, output = b2DistanceInput(nil, nil, identity, at(5, 0), true), b2DistanceOutput()
        input.proxyA:Set(circle(1), 0)
        input.proxyB:Set(circle(2), 0)
        collectgarbage()
        assert(select('#', b2Distance(output, b2SimplexCache(), input)) == 0)
        near(output.distance, 2)
        local impact = b2TOIOutput()
        b2TimeOfImpact(impact, b2TOIInput(input.proxyA, input.proxyB, b2Sweep(), b2Sweep(V(), V(10, 0), V()), 1))
        assert(impact.state == e_touching)
        near(impact.t, 0.7, 0.005)
    )");
}

// An empty tree can be rebuilt and validated. The new box lies outside the enlarged old one, so
// MoveProxy returns true. Ids and user data survive the move and the rebuild, and two leaves under
// one root give a height of 1.
TEST_F(Types, TreesKeepTheirProxies) {
    run(R"(
        local tree, phase, unit = b2DynamicTree(), b2BroadPhase(), b2AABB(V(), V(1, 1))
        tree:RebuildBottomUp()
        tree:Validate()
        local id = tree:CreateProxy(unit, 'first')
        tree:CreateProxy(unit)
        assert(tree:MoveProxy(id, b2AABB(V(5, 5), V(6, 6)), V()) and tree:GetUserData(id) == 'first')
        tree:RebuildBottomUp()
        near(tree:GetFatAABB(id):GetCenter(), V(5.5, 5.5))
        assert(tree:GetHeight() == 1)
        assert(phase:TestOverlap(phase:CreateProxy(unit), phase:CreateProxy(unit)) and phase:GetProxyCount() == 2)
    )");
}

} // namespace
} // namespace vosa::physics
