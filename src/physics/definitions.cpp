/*
 * Makes a joint definition fit for the engine: the overload of prepareKind for its type checks the
 * fields and fills in those that are derived from others. A failed check throws, so the definition
 * must not be used after an error.
 */
#include "physics/definitions.h"

#include "physics/checks.h"

// Numbers were found finite when they were written. A vector can change in place, so it is checked only here.
namespace vosa::physics {
namespace {

void checkAnchors(const auto& def) {
    Sound::checkAll(def.localAnchorA, def.localAnchorB);
}

void checkAxis(const b2Vec2& axis) {
    Sound::check(axis);
    // The engine scales the axis to length 1, which is impossible for one that is practically
    // zero.
    require(axis.Length() > b2_epsilon, "the axis has no length");
}

// Turns a held joint into the raw pointer that the engine wants, after checking that it can be
// geared in the given world.
b2Joint* gearedJoint(const std::shared_ptr<Handle<b2Joint>>& handle, const b2World* world) {
    require(handle != nullptr, "a gear needs two joints");
    b2Joint& joint = handle->get();
    require(joint.GetType() == e_revoluteJoint || joint.GetType() == e_prismaticJoint,
            "a gear joins revolute or prismatic joints");
    require(joint.GetBodyB()->GetWorld() == world, "the object belongs to another world");
    require(joint.GetBodyB()->GetType() == b2_dynamicBody && joint.IsEnabled(),
            "a gear needs active joints whose second body is dynamic");
    return &joint;
}

} // namespace

void checkCorrectionFactor(float factor) {
    // Both ends are allowed. A NaN fails the comparison and is refused as well.
    require(0 <= factor && factor <= 1, "the correction factor is out of range");
}

void checkPulleyRatio(float ratio) {
    require(ratio > b2_epsilon, "the ratio of a pulley must be positive");
}

// Chosen when the static type has no overload of its own, so a new kind of joint is refused until
// it gets one.
void prepareKind(b2JointDef&) {
    throw lua::Error("the definition is of no kind of joint");
}

void prepareKind(b2DistanceJointDef& def) {
    checkAnchors(def);
    // Equal limits leave no slack: a length of 2 sets both to 2, whatever they held before.
    def.minLength = def.maxLength = NonNegative(def.length);
}

void prepareKind(b2FrictionJointDef& def) {
    checkAnchors(def);
    Sound::checkAll(NonNegative(def.maxForce), NonNegative(def.maxTorque));
}

void prepareKind(GearJointDef& def) {
    // bodyA must be set by now, as its world is the one that both joints have to belong to.
    def.joint1 = gearedJoint(def.held1, def.bodyA->GetWorld());
    def.joint2 = gearedJoint(def.held2, def.bodyA->GetWorld());
    // The gear acts on the second body of each joint, so these two must differ.
    require(def.joint1->GetBodyB() != def.joint2->GetBodyB(), "a joint needs two different bodies");
}

void prepareKind(b2MotorJointDef& def) {
    Sound::checkAll(def.linearOffset, NonNegative(def.maxForce), NonNegative(def.maxTorque));
    checkCorrectionFactor(def.correctionFactor);
}

void prepareKind(b2MouseJointDef& def) {
    Sound::checkAll(def.target, NonNegative(def.maxForce));
}

void prepareKind(b2PrismaticJointDef& def) {
    checkAnchors(def);
    checkAxis(def.localAxisA);
    checkLimits(def.lowerTranslation, def.upperTranslation);
}

void prepareKind(b2PulleyJointDef& def) {
    checkAnchors(def);
    Sound::checkAll(def.groundAnchorA, def.groundAnchorB);
    checkPulleyRatio(def.ratio);
}

void prepareKind(b2RevoluteJointDef& def) {
    checkAnchors(def);
    checkLimits(def.lowerAngle, def.upperAngle);
}

void prepareKind(RopeJointDef& def) {
    checkAnchors(def);
    // The limit is given as maxLength, and length is overwritten with it. Zero is allowed, -1 is
    // refused.
    def.length = NonNegative(def.maxLength);
}

void prepareKind(b2WeldJointDef& def) {
    checkAnchors(def);
}

void prepareKind(b2WheelJointDef& def) {
    checkAnchors(def);
    checkAxis(def.localAxisA);
}

} // namespace vosa::physics
