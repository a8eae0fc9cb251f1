/*
 * Steps whole scenes and checks what a script sees of them: motion, contacts, sensors, queries,
 * the lifetime of handles and the dump. Bodies from the prelude are unit squares unless given a
 * shape, so their mass equals their density and they rest 0.5 above a surface. Several tests
 * change a fixture or body between steps, because the solver keeps contacts and sleep from one
 * step to the next.
 */
#include "physics/script.h"

#include <gmock/gmock.h>

namespace vosa::physics {
namespace {

using Worlds = Script;

// Each step changes the velocity before the position, so the fall is 10 / 60² * (1 + ... + 60) = 5
// * 61 / 60, a little more than the exact 5. A dynamic body without density, without fixtures, or
// turned from static falls alike; only the inactive one stays.
TEST_F(Worlds, BodiesFallFreelyEvenWithoutDensity) {
    run(R"(
        local heavy, weightless = body(0, 0, 5), body(3, 0, 0)
        local bare = world:CreateBody(with(b2BodyDef(), {type = b2_dynamicBody}))
        local stripped, roused, idle = body(6, 0), call(ground, 'SetType', b2_dynamicBody), body(9, 0)
        stripped:DestroyFixture(stripped:GetFixtureList())
        idle:SetActive(false)
        step(60)
        for _, falling in ipairs{heavy, weightless, bare, stripped, roused} do
            near(falling:GetLinearVelocity().y, -10)
            near(falling:GetPosition().y, -5 * 61 / 60) -- g t² / 2, summed in 60 steps
        end
        assert(heavy:GetMass() == 5 and weightless:GetMass() == 1 and idle:GetPosition().y == 0)
    )");
}

// Handles reached by different routes must compare equal. Friction mixes to the root of 0.8 * 0.2,
// which is 0.4, and the impulses of one step times 60 give the crate's weight of 10. A body's
// joint list starts with the newest joint.
TEST_F(Worlds, ContactsAndListsLeadToTheSameHandles) {
    run(R"(
        local floor = ground:CreateFixture(with(b2FixtureDef(), {shape = box(5, 0.5), friction = 0.8, userData = 'floor'}))
        local crate = body(0, 1.2)
        step(60)
        near(crate:GetPosition().y, 1, 0.02)
        local contact, placed = world:GetContactList(), b2WorldManifold()
        assert(contact:IsTouching() and contact:GetFixtureA() == floor and contact:GetFixtureB():GetBody() == crate)
        assert(floor:GetUserData() == 'floor' and crate:GetWorld() == world and crate.GetUserData == nil)
        near(contact:GetFriction(), 0.4)
        contact:GetWorldManifold(placed)
        near(placed.normal, V(0, 1))
        local points = contact:GetManifold().points
        near(60 * (points[0].normalImpulse + points[1].normalImpulse), 10, 0.01)
        local edge = crate:GetContactList()
        assert(edge.contact == contact and edge.other == ground and edge.next == nil)

        local first, second = join(b2WeldJointDef, {}, ground, crate, V()), join(b2WeldJointDef, {}, ground, crate, V())
        edge = crate:GetJointList()
        assert(edge.joint == second and edge.next.joint == first and edge.next.prev.joint == second)
    )");
}

// One body rests on the shape, and another with reversed gravity presses from below. Each must
// show as one contact, and a ray from either side must give one hit, all with the single fixture
// that the script made.
TEST_F(Worlds, ChainsAndEdgesAreSolidFromBothSidesAndShowOnce) {
    // The bodies span x from -5.5 to -2.5, which lies within the first edge of each shape, so the
    // child index is always 0.
    for (const std::string shape : {"chain{V(-6, 0), V(-2, 0), V(2, 0)}", "chain{V(-6, 0), V(2, 0), V(6, 0)}",
                                    "with(call(b2EdgeShape(), 'Set', V(-6, 0), V(2, 0)), {m_hasVertex0 = true, "
                                    "m_vertex0 = V(-9, 0)})"}) {
        SCOPED_TRACE(shape);
        // Each pass needs a world of its own, since the Lua state and its globals last through the
        // loop. With maskBits at 0 the bodies must fall through, but they are woken first, because
        // a sleeping body would stay where it is.
        run("shape = " + shape + R"(
            world = b2World(V(0, -10))
            local wall = world:CreateBody(b2BodyDef())
            local fixture = wall:CreateFixture(shape, 0)
            local above, below = body(-5, 1), call(body(-3, -1, 1, circle(0.5)), 'SetGravityScale', -1)
            step(60)
            near(above:GetPosition().y, 0.5, 0.02)
            near(below:GetPosition().y, -0.5, 0.02)
            assert(wall:GetFixtureList() == fixture and fixture:GetNext() == nil)
            assert(world:GetProxyCount() == shape:GetChildCount() + 2)
            local contact, touching = world:GetContactList(), 0
            while contact do
                assert(contact:GetFixtureA() == fixture and contact:GetChildIndexA() == 0)
                touching = touching + (contact:IsTouching() and 1 or 0)
                contact = contact:GetNext()
            end
            assert(touching == 2)
            for _, side in ipairs{1, -1} do
                local hits = RayCastCallbackList()
                world:RayCast(hits, V(0, side), V(0, -side))
                assert(hits:getSize() == 1 and hits:getData(0).fixture == fixture)
                assert(fixture:RayCast(b2RayCastOutput(), b2RayCastInput(V(-5, side), V(-5, -side), 1), 0))
            end

            fixture:SetFilterData(with(b2Filter(), {maskBits = 0}))
            above:SetAwake(true)
            below:SetAwake(true)
            step(60)
            assert(above:GetPosition().y < -1 and below:GetPosition().y > 1)
            wall:DestroyFixture(fixture)
            assert(world:GetProxyCount() == 2)
        )");
    }
}

TEST_F(Worlds, ASensorMayTurnSolidRoundASleepingBody) {
    run(R"(
        world:SetGravity(V())
        local zone = ground:CreateFixture(with(b2FixtureDef(), {shape = box(1, 1), isSensor = true}))
        local sleeper, waker = body(0, 1), body(0, 5)
        join(b2WeldJointDef, {}, sleeper, waker, V(0, 3))
        step(60)
        assert(not sleeper:IsAwake())
        zone:SetSensor(false)
        waker:SetAwake(true)
        step(60)
        near(sleeper:GetPosition().y, 1.5, 0.03)
    )");
}

// With sub-stepping, a step stops after one impact. At 30 per second both bodies would reach the
// floor within the first step, first after 0.1 and second after 0.3, so the second impact is still
// pending when the floor becomes a sensor. That body must then pass through.
TEST_F(Worlds, AFixtureMayTurnSensorBetweenSubSteps) {
    run(R"(
        world:SetSubStepping(true)
        local floor = ground:CreateFixture(box(9, 0.5), 0)
        local first, second = body(-3, 1.1), body(3, 1.3)
        first:SetLinearVelocity(V(0, -30))
        second:SetLinearVelocity(V(0, -30))
        step(1)
        floor:SetSensor(true)
        step(30)
        assert(second:GetPosition().y < -1)
    )");
}

// A query replaces what its list held, so the second one leaves a single entry. The order of hits
// is left open, so each is looked up by its body. A table lookup ignores __eq, so this also needs
// the same body to come back as the same Lua object.
TEST_F(Worlds, QueriesAndRayCastsFillTheirLists) {
    run(R"(
        local close, far = body(2, 0), body(6, 0)
        local found, hits = QueryCallbackList(), RayCastCallbackList()
        world:QueryAABB(found, b2AABB(V(0, -1), V(9, 1)))
        assert(found:getSize() == 2)
        world:QueryAABB(found, b2AABB(V(5, -1), V(9, 1)))
        assert(found:getSize() == 1 and found:getFixture(0):GetBody() == far)

        world:RayCast(hits, V(0, 0), V(10, 0))
        assert(hits:getSize() == 2)
        for position = 0, 1 do
            local hit = hits:getData(position)
            local face = ({[close] = 1.5, [far] = 5.5})[hit.fixture:GetBody()]
            near(hit.point, V(face, 0))
            near(hit.normal, V(-1, 0))
            near(hit.fraction, face / 10)
        end
    )");
}

// Once the globals are cleared, the definitions alone hold the bodies and the shape, and a body
// keeps its world alive. User data lives as long as the world, and the weak table shows when it
// goes. Two collections are needed, since what a finalized object refers to is freed only in the
// next one.
TEST_F(Worlds, HandlesAndDefinitionsKeepAliveWhatTheyNeed) {
    run(R"(
        local watched = setmetatable({}, {__mode = 'v'})
        local fixtureDef = with(b2FixtureDef(), {shape = circle(2)})
        local jointDef = with(b2WeldJointDef(), {bodyA = ground, bodyB = body(0, 0)})
        watched.data = {}
        ground:SetUserData(watched.data)
        world, ground = nil, nil
        collectgarbage()
        assert(jointDef.bodyA:CreateFixture(fixtureDef):GetShape().m_radius == 2)
        assert(jointDef.bodyA:GetWorld():CreateJoint(jointDef):GetBodyB() == jointDef.bodyB and watched.data)

        jointDef = nil
        collectgarbage()
        collectgarbage()
        assert(watched.data == nil, 'the world was not released')
    )");
}

TEST_F(Worlds, DumpGoesToTheLog) {
    // The world is never stepped, so positions and velocities appear as they were set. The lines
    // arrive through the callback that Script's constructor handed to the module.
    run("join(b2RopeJointDef, {bodyA = ground, bodyB = body(1, 2, 3)}) world:Dump()");
    // Bodies come newest first, each followed by its fixtures, and joints come last. The mass of 3
    // is density 3 on an area of 1.
    EXPECT_THAT(log_, testing::ElementsAre("world: gravity (0, -10), 2 bodies, 1 joints",
                                           "dynamic body: position (1, 2), angle 0, velocity (0, 0), mass 3",
                                           "  polygon fixture: density 3, friction 0.2, restitution 0",
                                           "static body: position (0, 0), angle 0, velocity (0, 0), mass 0",
                                           "rope joint: anchors (0, 0) and (1, 2)"));
}

} // namespace
} // namespace vosa::physics
