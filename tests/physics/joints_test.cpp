/*
 * Each test builds a small Lua scene around one kind of joint, steps the world and compares the
 * result with a closed formula. Gravity is 10 and a step lasts 1/60 s, so step(60) is one second
 * and GetReactionForce(60) turns the impulse of a step into a force. Arguments of join after the
 * fields go to the definition's Initialize, and the fields are set after it, so they win over what
 * it works out.
 */
#include "physics/script.h"

namespace vosa::physics {
namespace {

// A spring of frequency f sags by g / (2 pi f)², whatever the mass on it.
using Joints = Script;

// The rod pulls hung up with its weight, 3 * 10 = 30, and also pushes, which keeps propped upright
// above its anchor. Mass 7 on the spring shows that the sag of 10 / (2 pi)² = 0.253 does not
// depend on it.
TEST_F(Joints, DistanceIsARodOrASpring) {
    run(R"(
        local hung, propped, bouncing = body(0, -2, 3), body(0, 2), body(5, -2)
        local rod = join(b2DistanceJointDef, {bodyA = ground, bodyB = hung, length = 2})
        join(b2DistanceJointDef, {bodyA = ground, bodyB = propped, length = 2})
        join(b2DistanceJointDef, {frequencyHz = 1, dampingRatio = 1}, ground, bouncing, V(5, 0), V(5, -2))
        bouncing:SetMassData(b2MassData(7, V(), 1))
        step(180)
        near(rod:GetReactionForce(60), V(0, 30), 0.01)
        near(propped:GetPosition().y, 2, 0.01)
        near(bouncing:GetPosition().y, -2 - 10 / (2 * math.pi) ^ 2, 0.005)
    )");
}

// The puck has mass 2, so a force of 4 takes 2 off its speed in a second: 5 becomes 3. Without
// gravity the whole force works against the slide.
TEST_F(Joints, FrictionBrakesEvenly) {
    run(R"(
        world:SetGravity(V())
        local puck = call(body(0, 0, 2), 'SetLinearVelocity', V(5, 0))
        join(b2FrictionJointDef, {maxForce = 4}, ground, puck, V())
        step(60)
        near(puck:GetLinearVelocity().x, 5 - 4 / 2, 0.001)
    )");
}

// The gear keeps angle1 + ratio * angle2 constant, so 2 + 4 * w = 0 gives w = -0.5.
TEST_F(Joints, GearTurnsInItsRatio) {
    run(R"(
        local driver, driven = body(0, 0), body(3, 0)
        local motor = join(b2RevoluteJointDef, {enableMotor = true, motorSpeed = 2, maxMotorTorque = 99}, ground, driver, V())
        local axle = join(b2RevoluteJointDef, {}, ground, driven, V(3, 0))
        join(b2GearJointDef, {bodyA = driver, bodyB = driven, joint1 = motor, joint2 = axle, ratio = 4})
        step(60)
        near(driven:GetAngularVelocity(), -0.5, 0.001)
    )");
}

// The offsets are relative to ground at the origin, so they are also the final position and angle.
// maxForce must exceed the weight of 20, which the joint still bears at rest.
TEST_F(Joints, MotorCarriesToItsOffset) {
    run(R"(
        local load = body(0, 0, 2)
        local joint = join(b2MotorJointDef, {linearOffset = V(2, 1), angularOffset = 1, maxForce = 200, maxTorque = 50},
                           ground, load)
        step(180)
        near(load:GetPosition(), V(2, 1), 0.01)
        near(load:GetAngle(), 1, 0.01)
        near(joint:GetReactionForce(60), V(0, 20), 0.1)
    )");
}

TEST_F(Joints, MouseHoldsOnItsDefaultSpring) {
    run(R"(
        local held = body(0, 0, 4)
        join(b2MouseJointDef, {bodyA = ground, bodyB = held, maxForce = 1000})
        step(120)
        near(held:GetPosition().y, -10 / (2 * math.pi * 5) ^ 2, 0.0005)
    )");
}

// The axis has length 1, so translations are distances. Gravity along it is 10 * 0.6 = 6, which
// gives a speed of 3 after half a second; the limit then holds the slider at (3.2, -2.4).
TEST_F(Joints, PrismaticSlidesDownItsAxisToTheLimit) {
    run(R"(
        local slider, down = body(0, 0), V(0.8, -0.6)
        join(b2PrismaticJointDef, {enableLimit = true, upperTranslation = 4}, ground, slider, V(), down)
        step(30)
        near(slider:GetLinearVelocity(), 10 * 0.6 * 0.5 * down, 0.001)
        step(90)
        near(slider:GetPosition(), 4 * down, 0.01)
    )");
}

// A net weight of 20 moves a total mass of 4, so the light side rises at 5 after one second.
TEST_F(Joints, PulleyAcceleratesByTheDifferenceOfTheMasses) {
    run(R"(
        local heavy, light = body(-2, 0, 3), body(2, 0, 1)
        join(b2PulleyJointDef, {}, heavy, light, V(-2, 9), V(2, 9), V(-2, 0), V(2, 0), 1)
        step(60)
        near(light:GetLinearVelocity().y, 10 * (3 - 1) / (3 + 1), 0.001)
    )");
}

// Inertia about the pivot is 1/6 for the square plus 2² for its distance, which gives a period of
// 2.87 s and 43 steps to each quarter. The joint from CreateJoint offers the common members only,
// hence no GetJointAngle.
TEST_F(Joints, RevoluteSwingsWithAPendulumsPeriod) {
    run(R"(
        local bob = body(0.2, -math.sqrt(4 - 0.04))
        local joint = join(b2RevoluteJointDef, {}, ground, bob, V())
        local period = 2 * math.pi * math.sqrt((1 / 6 + 4) / (10 * 2))
        step(math.floor(period / 4 * 60 + 0.5))
        near(bob:GetPosition().x, 0, 0.008)
        step(math.floor(period / 4 * 60 + 0.5))
        near(bob:GetPosition().x, -0.2, 0.002)
        assert(joint:GetType() == e_revoluteJoint and joint.GetJointAngle == nil)
    )");
}

// The weight falls freely from -1, at speed 5 after half a second, until the rope is taut at -3
// and carries 2 * 10 = 20.
TEST_F(Joints, RopeIsSlackUntilItsLength) {
    run(R"(
        local weight, def = body(0, -1, 2), b2RopeJointDef()
        local rope = world:CreateJoint(with(def, {bodyA = ground, bodyB = weight, maxLength = 3}))
        assert(rope:GetType() == e_ropeJoint and def.type == e_ropeJoint)
        step(30)
        near(weight:GetLinearVelocity().y, -5)
        step(60)
        near(weight:GetPosition().y, -3, 0.01)
        near(rope:GetReactionForce(60), V(0, 20), 0.01)
    )");
}

// The stiff weld bears 30 at a distance of 2, a moment of 60. The soft one has stiffness I * (2
// pi)² = 6.58, so a torque of 1 turns it by 0.152; the torque is applied before each step because
// a step uses it up.
TEST_F(Joints, WeldBearsTheMomentOrGivesLikeASpring) {
    run(R"(
        local arm, twisted = body(2, 0, 3), body(9, 0)
        local weld = join(b2WeldJointDef, {}, ground, arm, V())
        join(b2WeldJointDef, {frequencyHz = 1, dampingRatio = 1}, ground, twisted, V(9, 0))
        for _ = 1, 180 do
            twisted:ApplyTorque(1, true)
            step(1)
        end
        near(weld:GetReactionTorque(60), 3 * 10 * 2, 0.1)
        near(twisted:GetAngle(), 1 / (1 / 6 * (2 * math.pi) ^ 2), 0.002)
    )");
}

// The axis is vertical, so the wheel sags by 10 / (4 pi)² = 0.063 on a default spring of 2 Hz
// while the motor turns it freely.
TEST_F(Joints, WheelSagsOnItsSpringAndTurns) {
    run(R"(
        local wheel = body(0, 0, 5)
        join(b2WheelJointDef, {enableMotor = true, motorSpeed = 3, maxMotorTorque = 50}, ground, wheel, V(), V(0, 1))
        step(120)
        near(wheel:GetPosition(), V(0, -10 / (2 * math.pi * 2) ^ 2), 0.001)
        near(wheel:GetAngularVelocity(), 3)
    )");
}

// These joints come from their own constructors, not from a world. The values i / 4 are exact in a
// float, so what a getter returns can be compared with ==.
TEST_F(Joints, ALoneJointKeepsItsSettingsAndHasNoBodies) {
    run(R"(
        local settings = {
            Distance = {'Length', 'Frequency', 'DampingRatio'}, Friction = {'MaxForce', 'MaxTorque'}, Gear = {'Ratio'},
            Motor = {'AngularOffset', 'MaxForce', 'CorrectionFactor'}, Mouse = {'MaxForce', 'Frequency'}, Pulley = {},
            Prismatic = {'MotorSpeed', 'MaxMotorForce'}, Revolute = {'MotorSpeed', 'MaxMotorTorque'},
            Rope = {'MaxLength'}, Weld = {'DampingRatio'}, Wheel = {'SpringFrequencyHz', 'SpringDampingRatio'}}
        for kind, names in pairs(settings) do
            local joint = _G['b2' .. kind .. 'Joint']()
            collectgarbage()
            assert(joint:GetType() == _G['e_' .. kind:lower() .. 'Joint'] and joint:GetBodyA() == nil, kind)
            assert(joint:GetReactionForce(60) == V() and joint:GetReactionTorque(60) == 0, kind)
            for i, name in ipairs(names) do joint['Set' .. name](joint, i / 4) end
            for i, name in ipairs(names) do assert(joint['Get' .. name](joint) == i / 4, kind .. name) end
        end
        assert(b2Joint():GetType() == e_unknownJoint and b2RopeJoint():GetLimitState() == e_inactiveLimit)
    )");
}

// A mass of 0 pins a vertex, and results are indexed from 0, so [3] is the last. With two pinned
// vertices, a quarter turn at each bend leads from (1, 0) to (1, 1) and then (0, 1).
TEST_F(Joints, AStandAloneRopeHangsAndCurls) {
    run(R"(
        local function settled(fields, angle)
            local def = with(b2RopeDef(), {vertices = {V(0, 0), V(1, 0), V(2, 0), V(3, 0)}, count = 4, damping = 3})
            local rope = call(b2Rope(), 'Initialize', with(def, fields))
            rope:SetAngle(angle)
            for _ = 1, 600 do rope:Step(1 / 60, 8) end
            assert(rope:GetVertexCount() == 4)
            return rope:GetVertices()
        end
        near(settled({masses = {0, 1, 1, 1}, gravity = V(0, -10)}, 0)[3], V(0, -3), 0.02)
        near(settled({masses = {0, 0, 1, 1}}, math.pi / 2)[3], V(0, 1), 0.02)
    )");
}

} // namespace
} // namespace vosa::physics
