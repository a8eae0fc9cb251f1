#pragma once

#include "physics/world.h"

// A line in the world's log for each object, in place of the engine's dump, which writes a file.
namespace vosa::physics {

void dumpWorld(World& world);
void dumpBody(b2Body& body);
void dumpFixture(b2Fixture& fixture);
void dumpJoint(b2Joint& joint);

} // namespace vosa::physics
