/*
 * Writes the state of a world, a body, a fixture or a joint as lines of text to the log of the
 * world that owns it. Dumping a world goes on to its bodies and joints, and dumping a body goes on
 * to its fixtures. The smaller dumps find the world through World::of, so they also work alone.
 */
#include "physics/dump.h"

#include <fmt/format.h>

namespace vosa::physics {
namespace {

// The engine's enum values index these three tables, so the names must keep the order of the
// enums.
constexpr const char* kBodyTypes[] = {"static", "kinematic", "dynamic"};
constexpr const char* kShapeTypes[] = {"circle", "edge", "polygon", "chain"};
constexpr const char* kJointTypes[] = {"unknown", "revolute", "prismatic", "distance", "pulley", "mouse",
                                       "gear",    "wheel",    "weld",      "friction", "rope",   "motor"};

std::string text(const b2Vec2& vector) {
    return fmt::format("({:g}, {:g})", vector.x, vector.y);
}

} // namespace

void dumpWorld(World& world) {
    world.log()(fmt::format("world: gravity {}, {} bodies, {} joints", text(world.GetGravity()), world.GetBodyCount(),
                            world.GetJointCount()));
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        dumpBody(*body);
    for (b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext())
        dumpJoint(*joint);
}

void dumpBody(b2Body& body) {
    World::of(body).log()(fmt::format("{} body: position {}, angle {:g}, velocity {}, mass {:g}",
                                      kBodyTypes[body.GetType()], text(body.GetPosition()), body.GetAngle(),
                                      text(body.GetLinearVelocity()), body.GetMass()));
    // Twins are passed over, so an edge or chain with two sides gives one line.
    for (b2Fixture* fixture = firstShown(body.GetFixtureList()); fixture; fixture = firstShown(fixture->GetNext()))
        dumpFixture(*fixture);
}

void dumpFixture(b2Fixture& fixture) {
    World::of(fixture).log()(fmt::format("  {} fixture: density {:g}, friction {:g}, restitution {:g}",
                                         kShapeTypes[fixture.GetType()], fixture.GetDensity(), fixture.GetFriction(),
                                         fixture.GetRestitution()));
}

void dumpJoint(b2Joint& joint) {
    World& world = World::of(joint);
    // The type comes from the notes, because the engine knows a rope joint only as a distance
    // joint.
    world.log()(fmt::format("{} joint: anchors {} and {}", kJointTypes[world.notes(joint).type],
                            text(joint.GetAnchorA()), text(joint.GetAnchorB())));
}

} // namespace vosa::physics
