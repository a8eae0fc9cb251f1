/*
 * Registers with Lua the engine's contact manifolds, ray and box records, and its free collision
 * functions. Functions that take typed arguments are bound directly, some with Sound as their
 * guard, while those that choose by argument count or fill a script's table read the Lua stack
 * themselves. Where the engine writes to an array, the result is copied into a table that the
 * script passed in.
 */
#include "physics/binding.h"

// The enum runs e_circles, e_faceA, e_faceB, so this names its last value. A specialisation must
// be declared before the first use that would instantiate the template, so it stands ahead of the
// bindings.
template <>
inline constexpr auto vosa::lua::kLastOf<b2Manifold::Type> = b2Manifold::e_faceB;

namespace vosa::physics {
namespace {

// The box itself is the first value on the stack. With 2 values it grows to hold the other box
// too: spanning 0 to 1 and combined with 2 to 3, it spans 0 to 3. With 3 values its old bounds are
// lost and it becomes the union of the two given.
int combine(lua_State* state) {
    switch (lua_gettop(state)) {
    case 2: return lua::call(state, [](b2AABB& box, const b2AABB& other) { box.Combine(other); });
    case 3: return lua::call(state, [](b2AABB& box, const b2AABB& a, const b2AABB& b) { box.Combine(a, b); });
    default: throw wrongCount(state, "b2AABB:Combine: Invalid number of parameters: ");
    }
}

// An array that the engine fills comes back in the script's table, counting from 0.
template <class T>
void fill(lua_State* state, int table, std::span<const T> elements) {
    luaL_checktype(state, table, LUA_TTABLE);
    // Only as many entries as there are elements are written; later ones in the table stay as they
    // were. `table` must be an index from the bottom of the stack, as a negative one would shift
    // with each push.
    for (int i = 0; i < std::ssize(elements); ++i) {
        lua::push(state, elements[i]);
        lua_rawseti(state, table, i);
    }
}

int getPointStates(lua_State* state) {
    const auto& before = lua::get<b2Manifold>(state, 3);
    const auto& after = lua::get<b2Manifold>(state, 4);
    // The engine loops as far as each manifold's pointCount over arrays of b2_maxManifoldPoints,
    // so the check has to come before the call.
    Sound::checkAll(before, after);
    b2PointState statesBefore[b2_maxManifoldPoints];
    b2PointState statesAfter[b2_maxManifoldPoints];
    b2GetPointStates(statesBefore, statesAfter, &before, &after);
    // The engine sets each state that it does not use to b2_nullState, so the arrays are copied
    // whole, and nothing from an earlier call stays at those indices.
    fill<b2PointState>(state, 1, statesBefore);
    fill<b2PointState>(state, 2, statesAfter);
    return 0;
}

int clipSegmentToLine(lua_State* state) {
    // Held in a local because the engine gets a bare pointer to its first two vertices, which must
    // last through the call.
    const auto segment = lua::get<std::vector<b2ClipVertex>>(state, 2);
    b2ClipVertex clipped[2];
    const int count = b2ClipSegmentToLine(clipped, firstOf(segment, 2).data(), lua::get<b2Vec2>(state, 3),
                                          lua::get<float>(state, 4), lua::get<int>(state, 5));
    // The count is 0, 1 or 2, and only that many vertices of `clipped` have been set. With 1, the
    // script's table gets index 0 and keeps what it had at 1, so scripts must go by the returned
    // count.
    fill<b2ClipVertex>(state, 1, std::span(clipped, count));
    lua::push(state, count);
    return 1;
}

// Each child index is checked against its own shape while the arguments are built, so before the
// engine uses either.
bool shapesOverlap(Shape& a, int childA, Shape& b, int childB, const b2Transform& placeA, const b2Transform& placeB) {
    return b2TestOverlap(&a.checkedWithChild(childA), childA, &b.checkedWithChild(childB), childB, placeA, placeB);
}

// Writes into `result`, the object that the method was called on. For a manifold without points
// the engine returns at once and leaves `result` as it was.
void initializeWorldManifold(b2WorldManifold& result, const b2Manifold& manifold, const b2Transform& placeA,
                             float radiusA, const b2Transform& placeB, float radiusB) {
    Sound::check(manifold);
    result.Initialize(&manifold, placeA, radiusA, placeB, radiusB);
}

// The engine fills `output` only on a hit, so after false it still holds its earlier values.
bool rayCastBox(const b2AABB& box, b2RayCastOutput* output, const b2RayCastInput& ray) {
    Sound::check(ray);
    return box.RayCast(output, ray);
}

void bindManifolds(lua::Table& module) {
    record<b2ContactFeature>(module, "b2ContactFeature")
        .field("indexA", &b2ContactFeature::indexA)
        .field("indexB", &b2ContactFeature::indexB)
        .field("typeA", &b2ContactFeature::typeA)
        .field("typeB", &b2ContactFeature::typeB);
    // The engine's b2ContactID is a union, so `cf` and `key` are the same four bytes and writing
    // one changes the other. On a little-endian machine, an indexA of 1 with the rest 0 reads as
    // key 1, and an indexB of 1 as key 256.
    record<b2ContactID>(module, "b2ContactID").field("cf", &b2ContactID::cf).field("key", &b2ContactID::key);
    record<b2ManifoldPoint>(module, "b2ManifoldPoint")
        .field("localPoint", &b2ManifoldPoint::localPoint)
        .field("normalImpulse", &b2ManifoldPoint::normalImpulse)
        .field("tangentImpulse", &b2ManifoldPoint::tangentImpulse)
        .field("id", &b2ManifoldPoint::id);
    record<b2Manifold>(module, "b2Manifold")
        .field("points", &b2Manifold::points)
        .field("localNormal", &b2Manifold::localNormal)
        .field("localPoint", &b2Manifold::localPoint)
        .field("type", &b2Manifold::type)
        .field("pointCount", &b2Manifold::pointCount);
    record<b2WorldManifold>(module, "b2WorldManifold")
        .field("normal", &b2WorldManifold::normal)
        .field("points", &b2WorldManifold::points)
        .field("separations", &b2WorldManifold::separations)
        .method("Initialize", initializeWorldManifold);
    record<b2ClipVertex>(module, "b2ClipVertex").field("v", &b2ClipVertex::v).field("id", &b2ClipVertex::id);

    module.constant("b2_nullState", b2_nullState)
        .constant("b2_addState", b2_addState)
        .constant("b2_persistState", b2_persistState)
        .constant("b2_removeState", b2_removeState)
        .constant("b2_nullFeature", b2_nullFeature);
}

void bindRaysAndBoxes(lua::Table& module) {
    // The ray ends at p1 + maxFraction * (p2 - p1): from (0, 0) towards (10, 0) with 0.5 it stops
    // at (5, 0). The output's fraction is measured on the same scale.
    record<b2RayCastInput>(module, "b2RayCastInput")
        .field("p1", &b2RayCastInput::p1)
        .field("p2", &b2RayCastInput::p2)
        .field("maxFraction", &b2RayCastInput::maxFraction);
    record<b2RayCastOutput>(module, "b2RayCastOutput")
        .field("normal", &b2RayCastOutput::normal)
        .field("fraction", &b2RayCastOutput::fraction);
    record<b2AABB>(module, "b2AABB")
        .field("lowerBound", &b2AABB::lowerBound)
        .field("upperBound", &b2AABB::upperBound)
        .method("IsValid", &b2AABB::IsValid)
        .method("GetCenter", &b2AABB::GetCenter)
        .method("GetExtents", &b2AABB::GetExtents)
        .method("GetPerimeter", &b2AABB::GetPerimeter)
        .method("Combine", combine)
        .method("Contains", &b2AABB::Contains)
        .method("RayCast", rayCastBox);
}

} // namespace

void bindCollision(lua::Table& module) {
    bindManifolds(module);
    bindRaysAndBoxes(module);
    // The engine overloads b2TestOverlap, so shapes and boxes get a script name each, and the
    // lambda picks the overload for boxes. b2GetPointStates takes the raw stack and calls Sound
    // itself.
    module.function("b2GetPointStates", getPointStates)
        .function<Sound>("b2CollideCircles", b2CollideCircles)
        .function<Sound>("b2CollidePolygonAndCircle", b2CollidePolygonAndCircle)
        .function<Sound>("b2CollidePolygons", b2CollidePolygons)
        .function<Sound>("b2CollideEdgeAndCircle", b2CollideEdgeAndCircle)
        .function<Sound>("b2CollideEdgeAndPolygon", b2CollideEdgeAndPolygon)
        .function("b2ClipSegmentToLine", clipSegmentToLine)
        .function<Sound>("b2TestOverlap1", shapesOverlap)
        .function("b2TestOverlap2", [](const b2AABB& a, const b2AABB& b) { return b2TestOverlap(a, b); });
}

} // namespace vosa::physics
