/*
 * Gives scripts a base shape class with the queries common to all kinds, and a class for each kind
 * with its own vertices and setters. The base is registered before the kinds that extend it. Calls
 * that compute with the geometry go through checked() or checkedWithChild(), while the type, the
 * radius and the child count are read straight from engine(). Types and vertex counts look
 * writable, but accept just the value they already have.
 */
#include "physics/binding.h"

namespace vosa::physics {
namespace {

using Points = const std::vector<b2Vec2>&;

template <class Kind>
lua::Class<Kind, Sound> shapeKind(lua::Table& module, const char* name) {
    // The word template is needed because the type that owned returns depends on Kind. Without it
    // the < after extends would be parsed as a comparison.
    return owned<Kind>(module, name).template extends<Shape>();
}

// For kinds that keep their vertices behind m_vertices and m_count. The getter builds a new list
// from the first m_count elements, so a script that edits the list does not change the shape, and
// a count of 0 gives an empty list. There is no setter for the vertices, and writing m_count works
// just as a test: on a shape with four vertices, 4 passes and 5 is an error.
template <class Kind>
lua::Class<Kind, Sound> shapeWithVertices(lua::Table& module, const char* name) {
    const auto count = [](Kind& shape) { return shape.m_count; };
    return shapeKind<Kind>(module, name)
        .property("m_vertices",
                  [](Kind& shape) { return std::vector(shape.m_vertices, shape.m_vertices + shape.m_count); })
        .property("m_count", count, [](Kind& shape, int value) { checkUnchanged(value, shape.m_count); });
}

void bindBase(lua::Table& module) {
    const auto type = [](Shape& shape) { return shape.engine().m_type; };
    const auto radius = [](Shape& shape) { return shape.engine().m_radius; };
    // The parameter type does the checking: -1 or a NaN is refused while the argument is
    // converted, so setRadius is not reached with it.
    const auto setRadius = [](Shape& shape, NonNegative value) { shape.setRadius(value); };
    const auto testPoint = [](Shape& shape, const b2Transform& place, const b2Vec2& point) {
        return shape.checked().TestPoint(place, point);
    };
    // The child index goes both to the check and to the cast, so the child that was checked is the
    // one that is used. ComputeAABB below follows the same rule.
    const auto cast = [](Shape& shape, b2RayCastOutput& output, const b2RayCastInput& ray, const b2Transform& place,
                         int child) { return rayCast(shape.checkedWithChild(child), output, ray, place, child); };
    const auto computeBox = [](Shape& shape, b2AABB* box, const b2Transform& place, int child) {
        shape.checkedWithChild(child).ComputeAABB(box, place, child);
    };
    // The engine counts the children of a chain as its vertices minus one, which is -1 for a chain
    // without any. b2Max turns that into 0, so a script that loops over the children simply does
    // nothing.
    unconstructible<Shape>(module, "b2Shape")
        .property("m_type", type, [](Shape& shape, int value) { checkUnchanged(value, shape.engine().m_type); })
        .property("m_radius", radius, setRadius)
        .method("GetType", type)
        .method("GetChildCount", [](Shape& shape) { return b2Max(0, shape.engine().GetChildCount()); })
        .method("TestPoint", testPoint)
        .method("RayCast", cast)
        .method("ComputeAABB", computeBox)
        .method("ComputeMass", [](Shape& shape, b2MassData* mass, NonNegative density) {
            // checked() has to run first: for a polygon the engine asserts at least three vertices
            // here, and a failed assertion would end the process.
            shape.checked().ComputeMass(mass, density);
        });
}

// Picks the overload by the height of the stack, on which the polygon itself counts: 3 is the
// polygon with two half extents, 5 adds a centre and an angle.
int setAsBox(lua_State* state) {
    switch (lua_gettop(state)) {
    case 3:
        // The short form is a box around the origin without rotation. The extents are halves, so 1
        // and 0.5 give a box 2 wide and 1 high.
        return lua::call(state, [](Polygon& box, float halfWidth, float halfHeight) {
            box.setAsBox(halfWidth, halfHeight, b2Vec2_zero, 0);
        });
    case 5: return lua::call<Sound>(state, &Polygon::setAsBox);
    // The number in the message includes the polygon, so a call with three numbers reports 4.
    default: throw wrongCount(state, "b2PolygonShape_SetAsBox: Invalid number of parameters: ");
    }
}

void bindPolygon(lua::Table& module) {
    // Indices start at 0. The array has a fixed size that can exceed the count, so the limit is
    // m_count: index 4 of a box is refused even where the array has room for it.
    const auto vertex = [](Polygon& polygon, int index) {
        checkIndex(index, polygon.m_count);
        return polygon.m_vertices[index];
    };
    // There is one normal for each vertex, so that list is cut at m_count too. Set takes the first
    // count points of the list: with five points and a count of 3 it uses three, and a count of 6
    // is refused.
    shapeWithVertices<Polygon>(module, "b2PolygonShape")
        .field("m_centroid", &Polygon::m_centroid)
        .property("m_normals",
                  [](Polygon& polygon) { return std::vector(polygon.m_normals, polygon.m_normals + polygon.m_count); })
        .method("Set", [](Polygon& polygon, Points points, int count) { polygon.set(firstOf(points, count)); })
        .method("SetAsBox", setAsBox)
        .method("GetVertexCount", [](Polygon& polygon) { return polygon.m_count; })
        .method("GetVertex", vertex)
        .method("Validate", [](Polygon& polygon) { return polygon.Validate(); });
}

void bindEdge(lua::Table& module) {
    // A script can change a vertex in place after Set, so an edge is checked again each time it is
    // read from the stack as a b2EdgeShape.
    shapeKind<Edge>(module, "b2EdgeShape")
        .field("m_vertex0", &Edge::m_vertex0)
        .field("m_vertex1", &Edge::m_vertex1)
        .field("m_vertex2", &Edge::m_vertex2)
        .field("m_vertex3", &Edge::m_vertex3)
        .field("m_hasVertex0", &Edge::hasVertex0)
        .field("m_hasVertex3", &Edge::hasVertex3)
        .method("Set", &Edge::set);
}

// As a convex set, a circle is its centre with a radius.
void bindCircle(lua::Table& module) {
    const auto vertex = [](Circle& circle, int index) {
        checkIndex(index, 1);
        return circle.m_p;
    };
    // With a single vertex the direction does not matter, so the support is index 0 whatever is
    // asked. The support vertex is the bare centre, without the radius.
    shapeKind<Circle>(module, "b2CircleShape")
        .field("m_p", &Circle::m_p)
        .method("GetSupport", [](Circle&, const b2Vec2&) { return 0; })
        .method("GetSupportVertex", [](Circle& circle, const b2Vec2&) { return circle.m_p; })
        .method("GetVertexCount", [](Circle&) { return 1; })
        .method("GetVertex", vertex);
}

void bindChain(lua::Table& module) {
    // The engine's CreateLoop closes the loop by storing the first point again at the end, so four
    // points become five vertices and four child edges.
    shapeWithVertices<Chain>(module, "b2ChainShape")
        .field("m_prevVertex", &Chain::m_prevVertex)
        .field("m_nextVertex", &Chain::m_nextVertex)
        .field("m_hasPrevVertex", &Chain::hasPrevVertex)
        .field("m_hasNextVertex", &Chain::hasNextVertex)
        .method("CreateLoop", [](Chain& chain, Points points, int count) { chain.createLoop(firstOf(points, count)); })
        .method("CreateChain",
                [](Chain& chain, Points points, int count) { chain.createChain(firstOf(points, count)); })
        .method("SetPrevVertex", &Chain::setPrevVertex)
        .method("SetNextVertex", &Chain::setNextVertex)
        .method("GetChildEdge", &Chain::getChildEdge);
}

} // namespace

void bindShapes(lua::Table& module) {
    bindBase(module);
    bindPolygon(module);
    bindEdge(module);
    bindCircle(module);
    bindChain(module);
    // A record rather than an owned object, so its constructor takes the fields in the order given
    // here. Reordering these lines would change what the arguments of existing scripts mean.
    record<b2MassData>(module, "b2MassData")
        .field("mass", &b2MassData::mass)
        .field("center", &b2MassData::center)
        .field("I", &b2MassData::I);
    module.constant("e_circle", b2Shape::e_circle)
        .constant("e_edge", b2Shape::e_edge)
        .constant("e_polygon", b2Shape::e_polygon)
        .constant("e_chain", b2Shape::e_chain)
        .constant("e_typeCount", b2Shape::e_typeCount);
}

} // namespace vosa::physics
