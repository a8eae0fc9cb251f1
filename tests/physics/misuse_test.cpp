/*
 * Feeds wrong Lua calls to the module and checks that each is refused with the expected words and
 * leaves a world that still steps. The tests are tables of Case, which expectRefused runs one by
 * one. It runs kScene before each script, so a case may destroy or change the scene without
 * touching the next one. Scripts reach the scene through the globals it sets, such as crate, gear
 * and stranger.
 */
#include "physics/script.h"

#include <gmock/gmock.h>

namespace vosa::physics {
namespace {

struct Case {
    const char* script;
    // A part of the message is enough, since it is matched as a substring.
    const char* error;
};

// A crate on a floor, and two wheels in a gear.
constexpr const char* kScene = R"(
    nan = 0 / 0
    world = b2World(V(0, -10))
    ground = world:CreateBody(b2BodyDef())
    floor = ground:CreateFixture(box(9, 0.5), 0)
    crate, left, right = body(0, 1), body(-3, 5), body(3, 5)
    fixture = crate:GetFixtureList()
    leftAxle, rightAxle = join(b2RevoluteJointDef, {}, ground, left, V(-3, 5)), join(b2RevoluteJointDef, {}, ground, right, V(3, 5))
    gearDef = with(b2GearJointDef(), {bodyA = left, bodyB = right, joint1 = leftAxle, joint2 = rightAxle})
    gear = world:CreateJoint(gearDef)
    step(1)
    contact = world:GetContactList()
    stranger = b2World(V()):CreateBody(b2BodyDef())
)";

// The cases of one test share a Lua state, so globals that a script sets stay until kScene or
// another script replaces them.
class Misuse : public Script {
protected:
    void expectRefused(std::initializer_list<Case> cases) {
        for (const auto& [script, error] : cases) {
            // All cases fail on the same lines below, so the trace is what tells them apart.
            SCOPED_TRACE(script);
            // Replaces the globals world and ground. The prelude's body, join and step look these
            // up at each call, so from here on they work on the new world.
            run(kScene);
            // A script that runs through yields an empty string, which contains none of the
            // expected texts, so a call that is accepted fails here.
            EXPECT_THAT(errorOf(script), testing::HasSubstr(error));
            // Far from the floor, a new body must gain 10 * 6 / 60 = 1 of downward speed in six
            // steps, which shows that the refused call left the world working.
            run("local probe = body(50, 0) step(6) near(probe:GetLinearVelocity().y, -1)");
        }
    }
};

// Called with a colon, a method counts the object too: CreateFixture with three arguments reports
// 4, and Combine with none reports 1. Calls written with a dot, such as crate.GetMass(fixture),
// hand a method an object of another type, and io.stdout is a userdata that does not come from the
// module.
TEST_F(Misuse, WrongCallsHaveTheirOwnTexts) {
    expectRefused({
        {"b2Mat22(1, 2, 3)", "b2Mat22(): Invalid number of parameters: 3"},
        {"b2Mat33(nil)", "Invalid number of parameters: 1"},
        {"b2Rot(1, 2)", "b2Rot(): Invalid number of parameters: 2"},
        {"b2AABB():Combine()", "b2AABB:Combine: Invalid number of parameters: 1"},
        {"crate:CreateFixture(b2FixtureDef(), 1, 2)", "b2Body_CreateFixture: Invalid number of parameters: 4"},
        {"box(1, 1):SetAsBox(1)", "b2PolygonShape_SetAsBox: Invalid number of parameters: 2"},
        {"b2Distance(V())", "Invalid number of parameters to function b2Distance: 1"},
        {"b2Dot(V(), 'a')", "Unsupported parameter types: 'b2Vec2[0.000000, 0.000000]', 'a'"},
        {"b2MulT(b2Mat33(), b2Vec3())", "Unsupported parameter types"},
        {"b2Abs(-1)", "Unsupported parameter type: '-1'"},
        {"return V() * V(1)", "must be a number: b2Vec2[0.000000, 0.000000], b2Vec2[1.000000, 0.000000]"},
        {"box(1, 1).m_normals = {}", "Type 'userdata' does not contain field: 'm_normals'"},
        {"b2RevoluteJointDef().maxMotorForce = 1", "Type 'userdata' does not contain field: 'maxMotorForce'"},
        {"b2Shape()", "attempt to call"},
        {"b2GearJointDef():Initialize()", "attempt to call a nil value"},
        {"crate.GetMass(fixture)", "b2Body expected, got b2Fixture"},
        {"crate.GetMass(io.stdout)", "b2Body expected"},
        {"b2RevoluteJoint().GetJointAngle(gear)", "b2RevoluteJoint expected"},
        {"world:SetContactListener({})", "nil expected"},
    });
}

// A triangle with two corners 0.001 apart has no area here, although it measures 0.0045. Nine
// equal points are refused for their number, so that is checked before the area. Indices count
// from 0, so 4 is the first one outside a box. A field such as m_count takes only the value that
// it already has.
TEST_F(Misuse, BadShapesAndIndices) {
    expectRefused({
        {"b2PolygonShape():Set({V(0, 0), V(1, 1), V(2, 2)}, 3)", "no area"},
        {"b2PolygonShape():Set({V(0, 0), V(0.001, 0), V(0, 9)}, 3)", "no area"},
        {"b2PolygonShape():Set({V(), V(), V()}, 3)", "no area"},
        {"b2PolygonShape():Set({V(), V(), V(), V(), V(), V(), V(), V(), V()}, 9)", "3 to 8"},
        {"b2PolygonShape():Set({V(0, 0), V(1, 0), V(0, 1)}, 4)", "out of range"},
        {"box(1, 0)", "no area"},
        {"crate:CreateFixture(b2PolygonShape(), 1)", "no area"},
        {"b2CollidePolygons(b2Manifold(), b2PolygonShape(), identity, box(1, 1), identity)", "no area"},
        {"chain{V(0, 0), V(0.001, 0)}", "too close"},
        {"b2ChainShape():CreateLoop({V(0, 0), V(1, 1), V(0, 0)}, 3)", "too close"},
        {"chain{V(), V(1)}:CreateChain({V(), V(1)}, 2)", "already"},
        {"ground:CreateFixture(b2ChainShape(), 0)", "too few"},
        {"box(1, 1).m_count = 8", "the value that it has"},
        {"fixture:GetShape().m_type = e_chain", "the value that it has"},
        {"b2WeldJointDef().type = e_gearJoint", "the value that it has"},
        {"b2BodyDef().type = 3", "out of range"},
        {"box(1, 1):GetVertex(4)", "out of range"},
        {"return box(1, 1).m_vertices[-1]", "out of range"},
        {"box(1, 1).m_vertices[0] = V()", "read-only"},
        {"chain{V(), V(1)}:ComputeAABB(b2AABB(), identity, 1)", "out of range"},
        {"fixture:GetAABB(1)", "out of range"},
        {"crate:SetActive(false) fixture:GetAABB(0)", "inactive"},
        {"QueryCallbackList():getFixture(0)", "out of range"},
        {"b2GetPointStates({}, {}, with(b2Manifold(), {pointCount = 3}), b2Manifold())", "out of range"},
        {"b2Distance(b2DistanceOutput(), b2SimplexCache(), b2DistanceInput())", "no shape"},
        {"local p = call(b2DistanceProxy(), 'Set', circle(1), 0) "
         "b2Distance(b2DistanceOutput(), b2SimplexCache(0, 1, {7}), b2DistanceInput(p, p))",
         "out of range"},
        {"local t = b2DynamicTree() local id = t:CreateProxy(b2AABB()) t:DestroyProxy(id) t:DestroyProxy(id)",
         "no such proxy"},
        {"b2Rope():Initialize(with(b2RopeDef(), {count = 3}))", "out of range"},
    });
}

// 1e300 is finite in Lua but overflows a 32-bit float, while 1e30 fits and is refused for its
// size. Inertia is given about the body's origin, so mass 1 at distance 5 needs more than 25. For
// the tiny circle at 500 that share is about 78.5, and its own 1.6e-8 is lost in rounding, which
// leaves nothing about its centre. The sweep already starts at 1, so no time remains to advance
// through.
TEST_F(Misuse, BadNumbers) {
    expectRefused({
        {"crate:SetTransform(V(nan, 0), 0)", "not finite"},
        {"crate:ApplyTorque(1e300, true)", "not finite"},
        {"crate:SetLinearVelocity(V(1e30, 0))", "too large"},
        {"local def = b2BodyDef() def.position.x = nan world:CreateBody(def)", "not finite"},
        {"world:CreateBody(with(b2BodyDef(), {linearDamping = -1}))", "negative"},
        {"crate:CreateFixture(circle(1), -1)", "negative"},
        {"fixture:SetDensity(-1)", "negative"},
        {"fixture:SetFriction(-1)", "negative"},
        {"world:Step(-1, 8, 3)", "negative"},
        {"world:Step(1 / 60, 2^31 - 1, 3)", "out of range: 2147483647.0 is not from 0 to 1000"},
        {"world:Step(1 / 60, 8, 0/0)", "out of range"},
        {"b2Rope():Step(1 / 60, -1)", "out of range"},
        {"crate:SetMassData(b2MassData(1, V(5, 0), 1))", "inertia"},
        {"body(0, 9, 1, with(circle(0.01), {m_p = V(500, 0)}))", "inertia"},
        {"world:RayCast(RayCastCallbackList(), V(1, 1), V(1, 1))", "no length"},
        {"b2Sweep(V(), V(), V(), 0, 0, 1):Advance(1)", "at its end"},
    });
}

// Limits cross as soon as lowerTranslation is 1, because the upper one stays at 0. A joint made by
// its own constructor is in no world, and DestroyJoint reports it as one of another world. In a
// joint for a gear the second body must be dynamic, so left before ground is refused. While the
// gear exists, left must stay dynamic and ground active.
TEST_F(Misuse, BadDefinitionsAndJoints) {
    expectRefused({
        {"crate:CreateFixture(b2FixtureDef())", "no shape"},
        {"world:CreateJoint(b2WeldJointDef())", "two different bodies"},
        {"join(b2WeldJointDef, {}, crate, crate, V())", "two different bodies"},
        {"join(b2JointDef, {bodyA = ground, bodyB = crate})", "no kind"},
        {"join(b2WeldJointDef, {}, crate, stranger, V())", "another world"},
        {"world:DestroyBody(stranger)", "another world"},
        {"world:DestroyJoint(b2WeldJoint())", "another world"},
        {"ground:DestroyFixture(fixture)", "another body"},
        {"join(b2PrismaticJointDef, {lowerTranslation = 1}, ground, crate, V(), V(1))", "crossed"},
        {"b2RevoluteJoint():SetLimits(1, 0)", "crossed"},
        {"join(b2PulleyJointDef, {}, left, right, V(), V(), V(), V(), 0)", "ratio"},
        {"world:CreateJoint(with(gearDef, {joint2 = gear}))", "revolute or prismatic"},
        {"gearDef.joint1 = nil world:CreateJoint(gearDef)", "two joints"},
        {"world:CreateJoint(with(gearDef, {joint1 = join(b2RevoluteJointDef, {}, left, ground, V())}))", "dynamic"},
        {"left:SetType(b2_staticBody)", "stay dynamic"},
        {"ground:SetActive(false)", "stay active"},
    });
}

// Destroying a body takes its fixtures and joints with it, and a gear goes with either of its
// joints: destroying ground ends the axles and so the gear. Contacts end when the fixtures part or
// when a body is made inactive or changes type. The first case adds a body after the destruction,
// so that the old handle cannot pass for the new one. In the last, a finalizer brings back a
// vector after its collection, and it no longer counts as a b2Vec2.
TEST_F(Misuse, UseAfterDestruction) {
    expectRefused({
        {"world:DestroyBody(crate) body(0, 1) crate:GetMass()", "destroyed"},
        {"world:DestroyBody(crate) world:DestroyBody(crate)", "destroyed"},
        {"world:DestroyBody(crate) fixture:GetBody()", "destroyed"},
        {"local shape = fixture:GetShape() crate:DestroyFixture(fixture) return shape.m_radius", "destroyed"},
        {"world:DestroyBody(left) leftAxle:GetType()", "destroyed"},
        {"world:DestroyBody(ground) gear:GetType()", "destroyed"},
        {"world:DestroyJoint(leftAxle) gear:GetType()", "destroyed"},
        {"world:DestroyBody(right) world:CreateJoint(gearDef)", "destroyed"},
        {"local edge = left:GetJointList() world:DestroyJoint(gear) return edge.next", "destroyed"},
        {"crate:SetTransform(V(0, 50), 0) step(1) contact:IsTouching()", "destroyed"},
        {"crate:SetActive(false) contact:IsTouching()", "destroyed"},
        {"crate:SetType(b2_staticBody) contact:IsTouching()", "destroyed"},
        {"ground:DestroyFixture(floor) contact:IsTouching()", "destroyed"},
        {"local list = QueryCallbackList() world:QueryAABB(list, b2AABB(V(0, 1), V(0, 1))) "
         "world:DestroyBody(crate) list:getFixture(0):GetBody()",
         "destroyed"},
        {"setmetatable({}, {__gc = function(t) revived = t.v end}).v = V() "
         "collectgarbage() collectgarbage() return revived.x",
         "b2Vec2 expected"},
    });
}

} // namespace
} // namespace vosa::physics
