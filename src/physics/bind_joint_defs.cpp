/*
 * Describes the physics engine's joint definitions to Lua, so that a script can fill one in field
 * by field or through `Initialize`. Small builders stack the shared parts: `definition` starts a
 * class on top of the common base, `anchored` adds the local anchors and `sprung` adds the spring
 * values. Bodies are kept as handles in that base, so the wrappers around `Initialize` must set
 * the handles as well as run the engine's own computation. `bindJointDefs` registers the base
 * first and then the kinds in three groups.
 */
#include "physics/binding.h"

namespace vosa::physics {
namespace {

using Point = const b2Vec2&;

// The builders below take and return this one type, which is what lets them be nested in one
// another.
template <class Kind>
using DefClass = lua::Class<JointDefOf<Kind>, Sound>;

// `Kind` is the engine's struct, but the object a script holds is a `JointDefOf<Kind>`, which is
// also a `JointDef` and so has the bodies and user data of the base.
template <class Kind>
DefClass<Kind> definition(lua::Table& module, const char* name) {
    return owned<JointDefOf<Kind>>(module, name).template extends<JointDef>();
}

// For kinds whose struct has both local anchors. Gear, motor and mouse definitions have no such
// pair and start from `definition` instead.
template <class Kind>
DefClass<Kind> anchored(lua::Table& module, const char* name) {
    return definition<Kind>(module, name)
        .field("localAnchorA", &Kind::localAnchorA)
        .field("localAnchorB", &Kind::localAnchorB);
}

// The two members belong to `Spring`, not to `Kind`: scripts describe a spring by frequency and
// damping ratio, while the engine's structs store stiffness and damping.
template <class Kind>
DefClass<Kind> sprung(DefClass<Kind> kind) {
    return kind.field("frequencyHz", &Spring::frequencyHz).field("dampingRatio", &Spring::dampingRatio);
}

// Each handle comes from the world of its own body and replaces whatever the definition held
// before.
void hold(JointDef& def, b2Body& a, b2Body& b) {
    def.heldA = World::of(a).handle(a);
    def.heldB = World::of(b).handle(b);
}

// The engine's `Initialize`, after which the definition holds the two bodies.
template <class Kind, class... Arguments>
auto holding(void (Kind::*initialize)(b2Body*, b2Body*, Arguments...)) {
    // Copies just the member pointer, so the lambda can outlive this call. `Arguments` follows the
    // engine's signature: two anchors for the distance joint, an empty pack for the motor joint.
    return [initialize](JointDefOf<Kind>& def, b2Body& a, b2Body& b, Arguments... arguments) {
        (static_cast<Kind&>(def).*initialize)(&a, &b, arguments...);
        // The engine's `Initialize` sets its raw body pointers, but scripts read `heldA` and
        // `heldB`. Without this step `bodyA` and `bodyB` would keep their old values.
        hold(def, a, b);
    };
}

// Written out instead of using `holding` because the ratio has to be checked before the engine
// sees it. A ratio that makes the check throw leaves the definition untouched.
void initializePulley(JointDefOf<b2PulleyJointDef>& def, b2Body& a, b2Body& b, Point groundA, Point groundB,
                      Point anchorA, Point anchorB, float ratio) {
    checkPulleyRatio(ratio);
    def.Initialize(&a, &b, groundA, groundB, anchorA, anchorB, ratio);
    hold(def, a, b);
}

void bindBase(lua::Table& module) {
    const auto type = [](JointDef& def) { return def.engine().type; };
    const auto collides = [](JointDef& def) { return def.engine().collideConnected; };
    // The pointer is returned as the base type, so a script sees just the common fields, though a
    // full `JointDefOf<b2JointDef>` stands behind it for `engine()` to reach.
    module.function("b2JointDef",
                    []() -> std::shared_ptr<JointDef> { return std::make_shared<JointDefOf<b2JointDef>>(); });
    // Assigning `type` writes nothing: the setter merely passes the new value and the current one
    // to `checkUnchanged`.
    lua::Class<JointDef>(module.state(), "b2JointDef")
        .property("type", type, [](JointDef& def, int value) { checkUnchanged(value, def.engine().type); })
        .field("userData", &JointDef::data)
        .field("bodyA", &JointDef::heldA)
        .field("bodyB", &JointDef::heldB)
        .property("collideConnected", collides, [](JointDef& def, bool on) { def.engine().collideConnected = on; });
}

// Joints that hold two bodies together.
void bindLinks(lua::Table& module) {
    // `Initialize` also works out `length` from the world anchors: (0, 0) and (3, 4) give 5.
    sprung(anchored<b2DistanceJointDef>(module, "b2DistanceJointDef"))
        .field("length", &b2DistanceJointDef::length)
        .method("Initialize", holding(&b2DistanceJointDef::Initialize));
    anchored<RopeJointDef>(module, "b2RopeJointDef").field("maxLength", &RopeJointDef::maxLength);
    sprung(anchored<b2WeldJointDef>(module, "b2WeldJointDef"))
        .field("referenceAngle", &b2WeldJointDef::referenceAngle)
        .method("Initialize", holding(&b2WeldJointDef::Initialize));
    anchored<b2PulleyJointDef>(module, "b2PulleyJointDef")
        .field("groundAnchorA", &b2PulleyJointDef::groundAnchorA)
        .field("groundAnchorB", &b2PulleyJointDef::groundAnchorB)
        .field("lengthA", &b2PulleyJointDef::lengthA)
        .field("lengthB", &b2PulleyJointDef::lengthB)
        .field("ratio", &b2PulleyJointDef::ratio)
        .method("Initialize", initializePulley);
    // `joint1` and `joint2` go to the held members, not to the engine's raw joint pointers.
    definition<GearJointDef>(module, "b2GearJointDef")
        .field("joint1", &GearJointDef::held1)
        .field("joint2", &GearJointDef::held2)
        .field("ratio", &GearJointDef::ratio);
}

// Joints that leave a body an axis to move on.
void bindAxes(lua::Table& module) {
    anchored<b2PrismaticJointDef>(module, "b2PrismaticJointDef")
        .field("localAxisA", &b2PrismaticJointDef::localAxisA)
        .field("referenceAngle", &b2PrismaticJointDef::referenceAngle)
        .field("enableLimit", &b2PrismaticJointDef::enableLimit)
        .field("lowerTranslation", &b2PrismaticJointDef::lowerTranslation)
        .field("upperTranslation", &b2PrismaticJointDef::upperTranslation)
        .field("enableMotor", &b2PrismaticJointDef::enableMotor)
        .field("maxMotorForce", &b2PrismaticJointDef::maxMotorForce)
        .field("motorSpeed", &b2PrismaticJointDef::motorSpeed)
        .method("Initialize", holding(&b2PrismaticJointDef::Initialize));
    // Angles are in radians, as everywhere in the engine.
    anchored<b2RevoluteJointDef>(module, "b2RevoluteJointDef")
        .field("referenceAngle", &b2RevoluteJointDef::referenceAngle)
        .field("enableLimit", &b2RevoluteJointDef::enableLimit)
        .field("lowerAngle", &b2RevoluteJointDef::lowerAngle)
        .field("upperAngle", &b2RevoluteJointDef::upperAngle)
        .field("enableMotor", &b2RevoluteJointDef::enableMotor)
        .field("motorSpeed", &b2RevoluteJointDef::motorSpeed)
        .field("maxMotorTorque", &b2RevoluteJointDef::maxMotorTorque)
        .method("Initialize", holding(&b2RevoluteJointDef::Initialize));
    sprung(anchored<b2WheelJointDef>(module, "b2WheelJointDef"))
        .field("localAxisA", &b2WheelJointDef::localAxisA)
        .field("enableMotor", &b2WheelJointDef::enableMotor)
        .field("maxMotorTorque", &b2WheelJointDef::maxMotorTorque)
        .field("motorSpeed", &b2WheelJointDef::motorSpeed)
        .method("Initialize", holding(&b2WheelJointDef::Initialize));
}

// Joints that push or brake with a limited force.
void bindDrives(lua::Table& module) {
    anchored<b2FrictionJointDef>(module, "b2FrictionJointDef")
        .field("maxForce", &b2FrictionJointDef::maxForce)
        .field("maxTorque", &b2FrictionJointDef::maxTorque)
        .method("Initialize", holding(&b2FrictionJointDef::Initialize));
    // `Initialize` takes the offsets from where the bodies are now: with A at (1, 0), unrotated,
    // and B at (4, 2), `linearOffset` becomes (3, 2).
    definition<b2MotorJointDef>(module, "b2MotorJointDef")
        .field("linearOffset", &b2MotorJointDef::linearOffset)
        .field("angularOffset", &b2MotorJointDef::angularOffset)
        .field("maxForce", &b2MotorJointDef::maxForce)
        .field("maxTorque", &b2MotorJointDef::maxTorque)
        .field("correctionFactor", &b2MotorJointDef::correctionFactor)
        .method("Initialize", holding(&b2MotorJointDef::Initialize));
    // The engine has no `Initialize` for this kind, so a script sets the bodies and the target
    // itself.
    sprung(definition<b2MouseJointDef>(module, "b2MouseJointDef"))
        .field("target", &b2MouseJointDef::target)
        .field("maxForce", &b2MouseJointDef::maxForce);
}

} // namespace

void bindJointDefs(lua::Table& module) {
    bindBase(module);
    bindLinks(module);
    bindAxes(module);
    bindDrives(module);
}

} // namespace vosa::physics
