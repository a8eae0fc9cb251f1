/*
 * Offers scripts the rope definition, whose numbers and vertices are set as fields, and the rope
 * itself, both made without arguments and owned by the script.
 */
#include "physics/binding.h"
#include "physics/rope.h"

namespace vosa::physics {

void bindRope(lua::Table& module) {
    owned<RopeDef>(module, "b2RopeDef")
        .field("vertices", &RopeDef::vertices)
        .field("count", &RopeDef::count)
        .field("masses", &RopeDef::masses)
        .field("gravity", &RopeDef::gravity)
        .field("damping", &RopeDef::damping)
        .field("k2", &RopeDef::k2)
        .field("k3", &RopeDef::k3);

    // Step takes its pass count as Iterations, so a count outside 0 to 1000 is refused while the
    // argument is read, before the rope moves. A script that passes 1001 gets an error instead of
    // a long step.
    owned<Rope>(module, "b2Rope")
        .method("Initialize", &Rope::initialize)
        .method("Step", [](Rope& rope, float seconds, Iterations iterations) { rope.step(seconds, iterations); })
        .method("GetVertexCount", &Rope::vertexCount)
        .method("GetVertices", &Rope::vertices)
        .method("SetAngle", &Rope::setAngle)
        // Scripts cannot make a drawer, so there is never one to draw with.
        .method("Draw", [](Rope&, std::nullptr_t) {});
}

} // namespace vosa::physics
