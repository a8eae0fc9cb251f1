/*
 * Gives Lua the joints: the methods of each kind, a factory function per kind, and the constants
 * for joint types and limit states. A factory builds a hidden world, joins new bodies in it by a
 * default definition and wraps the resulting joint in a `LoneJoint`, which is given shared
 * ownership of that world. The class builders nest, each adding one group of methods to the class
 * it receives. When a script calls such a method, `Stack` turns the wrapper back into the engine's
 * joint. Joint types and spring values are read from the world's notes on the joint, not from the
 * engine.
 */
#include "physics/binding.h"
#include "physics/dump.h"

namespace vosa::physics {

// A joint that a script made on its own. Only these have the methods of their kind; a world gives out base handles.
template <class Joint>
struct LoneJoint : Handle<b2Joint> {
    // The joint lives inside its world, so the handle is given a share in the world too. The world
    // must already be owned by a `shared_ptr`, or `shared_from_this` throws.
    explicit LoneJoint(b2Joint& joint) : Handle(World::of(joint).shared_from_this(), &joint) {}

    // The cast is not checked at run time. It holds because each factory pairs `Joint` with the
    // definition that makes that kind, a pairing any new factory has to keep.
    Joint& engine() const { return static_cast<Joint&>(get()); }
};

} // namespace vosa::physics

namespace vosa::lua {

// Lets the engine's member functions be bound directly: an argument of type `b2WeldJoint&`, say,
// is looked up as `LoneJoint<b2WeldJoint>` and unwrapped. It has to be declared before the
// bindings below that would instantiate `Stack` for these types.
template <std::derived_from<b2Joint> Joint>
struct Stack<Joint> {
    static Joint& get(lua_State* state, int index) {
        return lua::get<physics::LoneJoint<Joint>>(state, index).engine();
    }
};

} // namespace vosa::lua

namespace vosa::physics {
namespace {

// Published to scripts in `bindConstants`. `RopeJoint::limitState` yields just `inactive` and
// `atUpper`.
enum class LimitState { inactive, atLower, atUpper, equal };

// A rope is a distance joint in the engine, seen here by its maximum length. Its methods are
// members of this struct, so they are bound on `RopeJoint` and receive the wrapper, not the
// engine's joint.
struct RopeJoint : LoneJoint<b2DistanceJoint> {
    using LoneJoint::LoneJoint;

    b2Vec2 localAnchorA() const { return engine().GetLocalAnchorA(); }
    b2Vec2 localAnchorB() const { return engine().GetLocalAnchorB(); }
    float maxLength() const { return engine().GetMaxLength(); }
    // Goes through the world, as `SetLength` of the distance joint does, and not straight to the
    // engine.
    void setMaxLength(NonNegative length) const { World::of(get()).setLength(engine(), length); }

    // Worked out from the present length at each call. A rope of maximum length 2 is at its limit
    // at exactly 2 and inactive at 1.5.
    LimitState limitState() const {
        return engine().GetCurrentLength() >= maxLength() ? LimitState::atUpper : LimitState::inactive;
    }
};

// Makes a joint of the default definition between two fresh bodies. The reference is good only as
// long as `world` lives, so a caller must keep the world or wrap the joint first.
template <class Kind>
b2Joint& joinNewBodies(World& world) {
    BodyDef body;
    // Dynamic bodies are the one type that the engine lets forces move.
    body.type = b2_dynamicBody;
    JointDefOf<Kind> def;
    def.heldA = world.handle(*world.createBody(body));
    def.heldB = world.handle(*world.createBody(body));
    // A gear links two existing joints, so both are made first, each with bodies of its own: six
    // bodies and three joints in all. `if constexpr` is needed because other kinds have no
    // `held1`, and it also ends the recursion, since the inner kind is not a gear.
    if constexpr (std::is_same_v<Kind, GearJointDef>) {
        def.held1 = world.handle(joinNewBodies<b2RevoluteJointDef>(world));
        def.held2 = world.handle(joinNewBodies<b2RevoluteJointDef>(world));
    }
    return *world.createJoint(def);
}

// Returned as a `shared_ptr` because `LoneJoint` calls `shared_from_this` on it.
std::shared_ptr<World> hiddenWorld(const Log& log) {
    return std::make_shared<World>(b2Vec2_zero, log, World::Visibility::hidden);
}

// The engine has no joint without bodies, so a lone one is made of its default definition in a hidden world.
template <class Lone, class Kind>
lua::Class<Lone, Sound> loneJoint(lua::Table& module, const Log& log, const char* name) {
    // Each call makes a new world. The temporary pointer to it lasts until the end of the full
    // expression, long enough for the `Lone` constructor to take its share. The log is captured by
    // address and must outlive the registered function.
    module.function(name, [log = &log] { return std::make_shared<Lone>(joinNewBodies<Kind>(*hiddenWorld(*log))); });
    return lua::Class<Lone, Sound>(module.state(), name).template extends<Handle<b2Joint>>();
}

template <class Joint>
using JointClass = lua::Class<LoneJoint<Joint>, Sound>;

// `Joint` and `Kind` must belong together, because `LoneJoint::engine` casts to `Joint` whatever
// `Kind` has made.
template <class Joint, class Kind>
JointClass<Joint> anchored(lua::Table& module, const Log& log, const char* name) {
    return loneJoint<LoneJoint<Joint>, Kind>(module, log, name)
        .method("GetLocalAnchorA", &Joint::GetLocalAnchorA)
        .method("GetLocalAnchorB", &Joint::GetLocalAnchorB);
}

// Takes any `b2Joint`, so one getter serves all sprung kinds. The value comes from the world's
// notes, as the engine keeps stiffness and damping instead.
auto springGetter(float Spring::*member) {
    return [member](b2Joint& joint) { return World::of(joint).notes(joint).spring.*member; };
}

// Changes one value of a copy and hands the whole spring to the world, so the other value is kept.
// With frequency 4 and ratio 0.5, `SetDampingRatio(0.7)` passes on 4 and 0.7.
auto springSetter(float Spring::*member) {
    return [member](b2Joint& joint, NonNegative value) {
        Spring spring = World::of(joint).notes(joint).spring;
        spring.*member = value;
        World::of(joint).setSpring(joint, spring);
    };
}

template <class Joint>
JointClass<Joint> sprung(JointClass<Joint> kind) {
    return kind.method("SetFrequency", springSetter(&Spring::frequencyHz))
        .method("GetFrequency", springGetter(&Spring::frequencyHz))
        .method("SetDampingRatio", springSetter(&Spring::dampingRatio))
        .method("GetDampingRatio", springGetter(&Spring::dampingRatio));
}

// The strength of the motor is left out, since a prismatic joint measures it as a force and the
// others as a torque.
template <class Joint>
JointClass<Joint> motorised(JointClass<Joint> kind) {
    return kind.method("IsMotorEnabled", &Joint::IsMotorEnabled)
        .method("EnableMotor", &Joint::EnableMotor)
        .method("SetMotorSpeed", &Joint::SetMotorSpeed)
        .method("GetMotorSpeed", &Joint::GetMotorSpeed);
}

// `GetMotorTorque` takes the inverse of the time step: 60 for steps of 1/60 second.
template <class Joint>
JointClass<Joint> turned(JointClass<Joint> kind) {
    return motorised(kind)
        .method("SetMaxMotorTorque", &Joint::SetMaxMotorTorque)
        .method("GetMaxMotorTorque", &Joint::GetMaxMotorTorque)
        .method("GetMotorTorque", &Joint::GetMotorTorque);
}

template <class Joint>
JointClass<Joint> limited(JointClass<Joint> kind) {
    // Both bounds are checked together before the call, because the engine merely asserts that the
    // lower one does not exceed the upper.
    const auto setLimits = [](Joint& joint, float lower, float upper) {
        checkLimits(lower, upper);
        joint.SetLimits(lower, upper);
    };
    return kind.method("IsLimitEnabled", &Joint::IsLimitEnabled)
        .method("EnableLimit", &Joint::EnableLimit)
        .method("GetLowerLimit", &Joint::GetLowerLimit)
        .method("GetUpperLimit", &Joint::GetUpperLimit)
        .method("SetLimits", setLimits);
}

// Needs a joint with both a force and a torque limit, as friction and motor joints have. The mouse
// joint has no torque limit and binds its force methods itself.
template <class Joint>
JointClass<Joint> capped(JointClass<Joint> kind) {
    return kind.method("SetMaxForce", nonNegative(&Joint::SetMaxForce))
        .method("GetMaxForce", &Joint::GetMaxForce)
        .method("SetMaxTorque", nonNegative(&Joint::SetMaxTorque))
        .method("GetMaxTorque", &Joint::GetMaxTorque);
}

void setLength(b2DistanceJoint& joint, NonNegative length) {
    World::of(joint).setLength(joint, length);
}

void bindBase(lua::Table& module, const Log& log) {
    module.function("b2Joint", [log = &log] {
        const auto world = hiddenWorld(*log);
        // The engine's `b2Joint` is abstract, so a friction joint takes its place. Its default
        // force and torque limits are zero, so it does not act on its bodies.
        b2Joint& joint = joinNewBodies<b2FrictionJointDef>(*world);
        // Makes `GetType` report an unknown joint, as that method reads the notes and not the
        // engine.
        world->notes(joint).type = e_unknownJoint;
        return world->handle(joint);
    });
    // `GetType` has to use the notes: the engine would call a rope a distance joint. `GetNext` is
    // wrapped in a lambda because the engine overloads it on const, and a bare member pointer
    // would be ambiguous.
    lua::Class<Handle<b2Joint>, Sound>(module.state(), "b2Joint")
        .method("GetType", [](b2Joint& joint) { return World::of(joint).notes(joint).type; })
        .method("GetBodyA", &b2Joint::GetBodyA)
        .method("GetBodyB", &b2Joint::GetBodyB)
        .method("GetAnchorA", &b2Joint::GetAnchorA)
        .method("GetAnchorB", &b2Joint::GetAnchorB)
        .method("GetReactionForce", &b2Joint::GetReactionForce)
        .method("GetReactionTorque", &b2Joint::GetReactionTorque)
        .method("GetNext", [](b2Joint& joint) { return joint.GetNext(); })
        .method("GetUserData", getUserData<b2Joint>)
        .method("SetUserData", setUserData<b2Joint>)
        .method("IsActive", &b2Joint::IsEnabled)
        .method("GetCollideConnected", &b2Joint::GetCollideConnected)
        .method("Dump", dumpJoint)
        .method("ShiftOrigin", &b2Joint::ShiftOrigin);
}

void bindLinks(lua::Table& module, const Log& log) {
    sprung(anchored<b2DistanceJoint, b2DistanceJointDef>(module, log, "b2DistanceJoint"))
        .method("SetLength", setLength)
        .method("GetLength", &b2DistanceJoint::GetLength);
    sprung(anchored<b2WeldJoint, b2WeldJointDef>(module, log, "b2WeldJoint"))
        .method("GetReferenceAngle", &b2WeldJoint::GetReferenceAngle);
    // Starts from `loneJoint`, as the engine's pulley offers ground anchors but no getters for
    // local ones.
    loneJoint<LoneJoint<b2PulleyJoint>, b2PulleyJointDef>(module, log, "b2PulleyJoint")
        .method("GetGroundAnchorA", &b2PulleyJoint::GetGroundAnchorA)
        .method("GetGroundAnchorB", &b2PulleyJoint::GetGroundAnchorB)
        .method("GetLengthA", &b2PulleyJoint::GetLengthA)
        .method("GetLengthB", &b2PulleyJoint::GetLengthB)
        .method("GetRatio", &b2PulleyJoint::GetRatio)
        .method("GetCurrentLengthA", &b2PulleyJoint::GetCurrentLengthA)
        .method("GetCurrentLengthB", &b2PulleyJoint::GetCurrentLengthB);
    loneJoint<LoneJoint<b2GearJoint>, GearJointDef>(module, log, "b2GearJoint")
        .method("GetJoint1", &b2GearJoint::GetJoint1)
        .method("GetJoint2", &b2GearJoint::GetJoint2)
        .method("SetRatio", &b2GearJoint::SetRatio)
        .method("GetRatio", &b2GearJoint::GetRatio);
    loneJoint<RopeJoint, RopeJointDef>(module, log, "b2RopeJoint")
        .method("GetLocalAnchorA", &RopeJoint::localAnchorA)
        .method("GetLocalAnchorB", &RopeJoint::localAnchorB)
        .method("SetMaxLength", &RopeJoint::setMaxLength)
        .method("GetMaxLength", &RopeJoint::maxLength)
        .method("GetLimitState", &RopeJoint::limitState);
}

void bindAxes(lua::Table& module, const Log& log) {
    motorised(limited(anchored<b2PrismaticJoint, b2PrismaticJointDef>(module, log, "b2PrismaticJoint")))
        .method("GetLocalAxisA", &b2PrismaticJoint::GetLocalAxisA)
        .method("GetReferenceAngle", &b2PrismaticJoint::GetReferenceAngle)
        .method("GetJointTranslation", &b2PrismaticJoint::GetJointTranslation)
        .method("GetJointSpeed", &b2PrismaticJoint::GetJointSpeed)
        .method("SetMaxMotorForce", &b2PrismaticJoint::SetMaxMotorForce)
        .method("GetMaxMotorForce", &b2PrismaticJoint::GetMaxMotorForce)
        .method("GetMotorForce", &b2PrismaticJoint::GetMotorForce);
    // `GetJointAngle` is relative to the reference angle: bodies at 0.5 and 2.0 radians with a
    // reference of 0.5 give 1.0.
    turned(limited(anchored<b2RevoluteJoint, b2RevoluteJointDef>(module, log, "b2RevoluteJoint")))
        .method("GetReferenceAngle", &b2RevoluteJoint::GetReferenceAngle)
        .method("GetJointAngle", &b2RevoluteJoint::GetJointAngle)
        .method("GetJointSpeed", &b2RevoluteJoint::GetJointSpeed);
    // The spring methods have longer names here than those `sprung` would add, so they are bound
    // one by one. `GetJointSpeed` is the angular speed of the wheel, not its speed along the axis.
    turned(anchored<b2WheelJoint, b2WheelJointDef>(module, log, "b2WheelJoint"))
        .method("GetLocalAxisA", &b2WheelJoint::GetLocalAxisA)
        .method("GetJointTranslation", &b2WheelJoint::GetJointTranslation)
        .method("GetJointSpeed", &b2WheelJoint::GetJointAngularSpeed)
        .method("SetSpringFrequencyHz", springSetter(&Spring::frequencyHz))
        .method("GetSpringFrequencyHz", springGetter(&Spring::frequencyHz))
        .method("SetSpringDampingRatio", springSetter(&Spring::dampingRatio))
        .method("GetSpringDampingRatio", springGetter(&Spring::dampingRatio));
}

void bindDrives(lua::Table& module, const Log& log) {
    // The engine only asserts that the factor lies between 0 and 1, so it is checked first.
    const auto setCorrectionFactor = [](b2MotorJoint& joint, float factor) {
        checkCorrectionFactor(factor);
        joint.SetCorrectionFactor(factor);
    };
    capped(anchored<b2FrictionJoint, b2FrictionJointDef>(module, log, "b2FrictionJoint"));
    capped(loneJoint<LoneJoint<b2MotorJoint>, b2MotorJointDef>(module, log, "b2MotorJoint"))
        .method("SetLinearOffset", &b2MotorJoint::SetLinearOffset)
        .method("GetLinearOffset", &b2MotorJoint::GetLinearOffset)
        .method("SetAngularOffset", &b2MotorJoint::SetAngularOffset)
        .method("GetAngularOffset", &b2MotorJoint::GetAngularOffset)
        .method("SetCorrectionFactor", setCorrectionFactor)
        .method("GetCorrectionFactor", &b2MotorJoint::GetCorrectionFactor);
    sprung(loneJoint<LoneJoint<b2MouseJoint>, b2MouseJointDef>(module, log, "b2MouseJoint"))
        .method("SetTarget", &b2MouseJoint::SetTarget)
        .method("GetTarget", &b2MouseJoint::GetTarget)
        .method("SetMaxForce", nonNegative(&b2MouseJoint::SetMaxForce))
        .method("GetMaxForce", &b2MouseJoint::GetMaxForce);
}

void bindConstants(lua::Table& module) {
    // The limit constants come from the same enum that `GetLimitState` returns, so a script can
    // compare the two.
    module.constant("e_unknownJoint", e_unknownJoint)
        .constant("e_revoluteJoint", e_revoluteJoint)
        .constant("e_prismaticJoint", e_prismaticJoint)
        .constant("e_distanceJoint", e_distanceJoint)
        .constant("e_pulleyJoint", e_pulleyJoint)
        .constant("e_mouseJoint", e_mouseJoint)
        .constant("e_gearJoint", e_gearJoint)
        .constant("e_wheelJoint", e_wheelJoint)
        .constant("e_weldJoint", e_weldJoint)
        .constant("e_frictionJoint", e_frictionJoint)
        .constant("e_ropeJoint", e_ropeJoint)
        .constant("e_motorJoint", e_motorJoint)
        .constant("e_inactiveLimit", LimitState::inactive)
        .constant("e_atLowerLimit", LimitState::atLower)
        .constant("e_atUpperLimit", LimitState::atUpper)
        .constant("e_equalLimits", LimitState::equal);
}

} // namespace

void bindJoints(lua::Table& module, const Log& log) {
    bindBase(module, log);
    bindLinks(module, log);
    bindAxes(module, log);
    bindDrives(module, log);
    bindConstants(module);
}

} // namespace vosa::physics
