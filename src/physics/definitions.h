#pragma once

#include "lua/value.h"
#include "physics/handle.h"
#include "physics/shapes.h"

// The definitions that scripts fill in. Beside the engine's fields, they keep alive what they point to.
namespace vosa::physics {

struct BodyDef : b2BodyDef {
    lua::Value data;
};

struct FixtureDef : b2FixtureDef {
    std::shared_ptr<Shape> heldShape;
    lua::Value data;
};

// The engine wants a stiffness and a damping, which follow from these and the masses.
struct Spring {
    float frequencyHz = 0;
    float dampingRatio = 0;
};

// What every kind of joint definition has.
struct JointDef : Spring {
    virtual ~JointDef() = default;

    virtual b2JointDef& engine() = 0;

    // Refuses what the kind cannot be made of, and completes the engine's definition. Its bodies are set by now.
    virtual void prepare() = 0;

    std::shared_ptr<Handle<b2Body>> heldA;
    std::shared_ptr<Handle<b2Body>> heldB;
    lua::Value data;
};

// The engine has no rope joint. It is a distance joint that may shrink to nothing.
struct RopeJointDef : b2DistanceJointDef {
    RopeJointDef() {
        type = e_ropeJoint;
        maxLength = 0;
    }
};

struct GearJointDef : b2GearJointDef {
    std::shared_ptr<Handle<b2Joint>> held1;
    std::shared_ptr<Handle<b2Joint>> held2;
};

void prepareKind(b2JointDef& def);
void prepareKind(b2DistanceJointDef& def);
void prepareKind(b2FrictionJointDef& def);
void prepareKind(GearJointDef& def);
void prepareKind(b2MotorJointDef& def);
void prepareKind(b2MouseJointDef& def);
void prepareKind(b2PrismaticJointDef& def);
void prepareKind(b2PulleyJointDef& def);
void prepareKind(b2RevoluteJointDef& def);
void prepareKind(RopeJointDef& def);
void prepareKind(b2WeldJointDef& def);
void prepareKind(b2WheelJointDef& def);

template <class Kind>
struct JointDefOf final : JointDef, Kind {
    JointDefOf() {
        if (this->type == e_mouseJoint || this->type == e_wheelJoint) {
            frequencyHz = this->type == e_mouseJoint ? 5 : 2;
            dampingRatio = 0.7F;
        }
    }

    b2JointDef& engine() override { return *this; }
    void prepare() override { prepareKind(static_cast<Kind&>(*this)); }
};

void checkCorrectionFactor(float factor);
void checkPulleyRatio(float ratio);

} // namespace vosa::physics
