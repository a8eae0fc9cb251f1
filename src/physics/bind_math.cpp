/*
 * Gives Lua the engine's vectors, matrices, rotations, transforms and sweeps, with the functions
 * and settings that go with them. C++ picks an overload at compile time, but a script's operand
 * types are known only at run time. Functions such as `multiply` therefore test the Lua stack
 * against one pair of types after another and call the first overload that fits. Constructors
 * choose by the number of arguments instead. Operands or counts that fit nothing end in an
 * exception.
 */
#include "physics/binding.h"

#include <fmt/format.h>

namespace vosa::physics {
namespace {

using Vec2 = const b2Vec2&;
using Vec3 = const b2Vec3&;
using Mat22 = const b2Mat22&;
using Mat33 = const b2Mat33&;
using Rot = const b2Rot&;
using Transform = const b2Transform&;
using Sweep = const b2Sweep&;

// Strips const and the reference, so the alias `Vec2` asks `Stack<b2Vec2>`.
template <class T>
bool is(lua_State* state, int index) {
    return lua::Stack<std::remove_cvref_t<T>>::is(state, index);
}

// Calls the engine's overload for these two operand types, if that is what the script gave.
template <class A, class B, class R>
bool tryPair(lua_State* state, R (*overload)(A, B)) {
    // Nothing is called unless both operands match. The number of results from `lua::call` then
    // serves as the truth value, so an overload tried here must return a result: a void one would
    // look like a mismatch.
    return is<A>(state, 1) && is<B>(state, 2) && lua::call(state, overload);
}

// By the time this runs, the matching overload has already pushed its result. The function then
// only tells Lua how many there are, or reports the operands.
int oneResultIf(lua_State* state, bool matched) {
    if (matched)
        return 1;
    // Brings the stack to exactly two entries for the message. After `b2Dot(v)` the second operand
    // is filled in as nil, and surplus arguments are dropped.
    lua_settop(state, 2);
    throw lua::Error(
        fmt::format("Unsupported parameter types: '{}', '{}'", lua::textOf(state, 1), lua::textOf(state, 2)));
}

int dot(lua_State* state) {
    return oneResultIf(state, tryPair<Vec2, Vec2>(state, b2Dot) || tryPair<Vec3, Vec3>(state, b2Dot));
}

// The order of the operands matters. (1, 0) with (0, 1) gives the number 1, (1, 0) with the number
// 2 gives (0, -2), and 2 with (1, 0) gives (0, 2).
int cross(lua_State* state) {
    return oneResultIf(state, tryPair<Vec2, Vec2>(state, b2Cross) || tryPair<Vec3, Vec3>(state, b2Cross) ||
                                  tryPair<Vec2, float>(state, b2Cross) || tryPair<float, Vec2>(state, b2Cross));
}

// A quarter turn, with sine 1 and cosine 0, takes (1, 0) to (0, 1). A 3x3 matrix is paired with a
// `b2Vec3` here; its product with a `b2Vec2` is the separate `b2Mul22`.
int multiply(lua_State* state) {
    return oneResultIf(state, tryPair<Mat22, Vec2>(state, b2Mul) || tryPair<Mat22, Mat22>(state, b2Mul) ||
                                  tryPair<Mat33, Vec3>(state, b2Mul) || tryPair<Rot, Rot>(state, b2Mul) ||
                                  tryPair<Rot, Vec2>(state, b2Mul) || tryPair<Transform, Vec2>(state, b2Mul) ||
                                  tryPair<Transform, Transform>(state, b2Mul));
}

// Applies the transpose, which for a rotation or transform is the inverse: the same quarter turn
// takes (0, 1) back to (1, 0). There is no pair for 3x3 matrices.
int multiplyTransposed(lua_State* state) {
    return oneResultIf(state, tryPair<Mat22, Vec2>(state, b2MulT) || tryPair<Mat22, Mat22>(state, b2MulT) ||
                                  tryPair<Rot, Rot>(state, b2MulT) || tryPair<Rot, Vec2>(state, b2MulT) ||
                                  tryPair<Transform, Vec2>(state, b2MulT) ||
                                  tryPair<Transform, Transform>(state, b2MulT));
}

// Works on each component, so (-3, 2) becomes (3, 2).
int absolute(lua_State* state) {
    if (is<Vec2>(state, 1))
        return lua::call(state, [](Vec2 v) { return b2Abs(v); });
    if (is<Mat22>(state, 1))
        return lua::call(state, [](Mat22 m) { return b2Abs(m); });
    throw lua::Error(fmt::format("Unsupported parameter type: '{}'", lua::textOf(state, 1)));
}

// Lua calls `__mul` with the operands in written order, whichever side the vector is on, so both
// `2 * v` and `v * 2` arrive here. These tests look for the number alone; the type of the other
// operand is left to `lua::call`. Two vectors match neither test and raise the error.
int scale(lua_State* state) {
    if (is<float>(state, 1))
        return lua::call(state, [](float factor, Vec2 v) { return factor * v; });
    if (is<float>(state, 2))
        return lua::call(state, [](Vec2 v, float factor) { return factor * v; });
    throw lua::Error(
        fmt::format("One of the operands must be a number: {}, {}", lua::textOf(state, 1), lua::textOf(state, 2)));
}

// Two arguments are columns, but four are elements row by row: `b2Mat22(1, 2, 3, 4)` has `ex` =
// (1, 3) and `ey` = (2, 4).
int newMat22(lua_State* state) {
    switch (lua_gettop(state)) {
    // The engine's own default constructor leaves the members unset, so the empty call does not
    // use it.
    case 0: return lua::call(state, zeroed<b2Mat22>);
    case 2: return lua::call(state, [](Vec2 ex, Vec2 ey) { return b2Mat22(ex, ey); });
    case 4: return lua::call(state, [](float a, float b, float c, float d) { return b2Mat22(a, b, c, d); });
    default: throw wrongCount(state, "b2Mat22(): Invalid number of parameters: ");
    }
}

// The three vectors are columns. Unlike the 2x2 matrix, this one has no form that takes single
// elements.
int newMat33(lua_State* state) {
    switch (lua_gettop(state)) {
    case 0: return lua::call(state, zeroed<b2Mat33>);
    case 3: return lua::call(state, [](Vec3 ex, Vec3 ey, Vec3 ez) { return b2Mat33(ex, ey, ez); });
    default: throw wrongCount(state, "b2Mat33(): Invalid number of parameters: ");
    }
}

// The angle is in radians and is stored as its sine and cosine: 0 gives `s` = 0 and `c` = 1.
int newRot(lua_State* state) {
    switch (lua_gettop(state)) {
    case 0: return lua::call(state, zeroed<b2Rot>);
    case 1: return lua::call(state, [](float angle) { return b2Rot(angle); });
    default: throw wrongCount(state, "b2Rot(): Invalid number of parameters: ");
    }
}

// The engine defines `==` for `b2Vec2` but not for this type. The comparison is exact, with no
// tolerance, and a vector holding NaN does not equal itself.
bool equalVec3(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Compares sine and cosine, not angles, so two rotations a full turn apart can differ merely by
// rounding.
bool equalRot(Rot a, Rot b) {
    return a.s == b.s && a.c == b.c;
}

void bindVectors(lua::Table& module) {
    // `Normalize` changes the vector in place and returns its former length: (3, 4) becomes (0.6,
    // 0.8) and the result is 5. `Skew` turns a vector a quarter turn, from (x, y) to (-y, x).
    record<b2Vec2>(module, "b2Vec2")
        .field("x", &b2Vec2::x)
        .field("y", &b2Vec2::y)
        .method("Set", &b2Vec2::Set)
        .method("SetZero", &b2Vec2::SetZero)
        .method("IsValid", &b2Vec2::IsValid)
        .method("Length", &b2Vec2::Length)
        .method("LengthSquared", &b2Vec2::LengthSquared)
        .method("Normalize", &b2Vec2::Normalize)
        .method("Skew", &b2Vec2::Skew)
        .equality([](Vec2 a, Vec2 b) { return a == b; })
        .metamethod("__add", [](Vec2 a, Vec2 b) { return a + b; })
        .metamethod("__sub", [](Vec2 a, Vec2 b) { return a - b; })
        .metamethod("__unm", [](Vec2 v) { return -v; })
        .metamethod("__mul", scale)
        .metamethod("__tostring", [](Vec2 v) { return fmt::format("b2Vec2[{:f}, {:f}]", v.x, v.y); });

    // This type gets equality and text but no arithmetic operators.
    record<b2Vec3>(module, "b2Vec3")
        .field("x", &b2Vec3::x)
        .field("y", &b2Vec3::y)
        .field("z", &b2Vec3::z)
        .method("SetZero", &b2Vec3::SetZero)
        .method("Set", &b2Vec3::Set)
        .equality(equalVec3)
        .metamethod("__tostring", [](Vec3 v) { return fmt::format("b2Vec3[{:f}, {:f}, {:f}]", v.x, v.y, v.z); });
}

void bindMatrices(lua::Table& module) {
    // The factory function and the class are registered separately under one name because
    // `newMat22` picks a constructor by argument count.
    module.function("b2Mat22", newMat22);
    lua::Class<b2Mat22>(module.state(), "b2Mat22")
        .field("ex", &b2Mat22::ex)
        .field("ey", &b2Mat22::ey)
        .method("Set", &b2Mat22::Set)
        .method("SetIdentity", &b2Mat22::SetIdentity)
        .method("SetZero", &b2Mat22::SetZero)
        .method("GetInverse", &b2Mat22::GetInverse)
        .method("Solve", &b2Mat22::Solve)
        .equality([](Mat22 a, Mat22 b) { return a.ex == b.ex && a.ey == b.ey; })
        .metamethod("__tostring", [](Mat22 m) {
            // Prints columns, each marked with T for transposed, so the order differs from that of
            // the four-number constructor.
            return fmt::format("b2Mat22[[{:f}, {:f}]T, [{:f}, {:f}]T]", m.ex.x, m.ex.y, m.ey.x, m.ey.y);
        });

    // `GetInverse22` and `GetSymInverse33` return nothing: they write to a matrix that the caller
    // passes in.
    module.function("b2Mat33", newMat33);
    lua::Class<b2Mat33>(module.state(), "b2Mat33")
        .field("ex", &b2Mat33::ex)
        .field("ey", &b2Mat33::ey)
        .field("ez", &b2Mat33::ez)
        .method("SetZero", &b2Mat33::SetZero)
        .method("Solve33", &b2Mat33::Solve33)
        .method("Solve22", &b2Mat33::Solve22)
        .method("GetInverse22", &b2Mat33::GetInverse22)
        .method("GetSymInverse33", &b2Mat33::GetSymInverse33)
        .equality(
            [](Mat33 a, Mat33 b) { return equalVec3(a.ex, b.ex) && equalVec3(a.ey, b.ey) && equalVec3(a.ez, b.ez); });
}

void bindMotions(lua::Table& module) {
    // `s` and `c` can be written one at a time. `Set` computes both from one angle and so keeps
    // them a sine and cosine that belong together.
    module.function("b2Rot", newRot);
    lua::Class<b2Rot>(module.state(), "b2Rot")
        .field("s", &b2Rot::s)
        .field("c", &b2Rot::c)
        .method("Set", &b2Rot::Set)
        .method("SetIdentity", &b2Rot::SetIdentity)
        .method("GetAngle", &b2Rot::GetAngle)
        .method("GetXAxis", &b2Rot::GetXAxis)
        .method("GetYAxis", &b2Rot::GetYAxis)
        .equality(equalRot)
        .metamethod("__tostring", [](Rot q) { return fmt::format("b2Rot({:.7f}, {:.7f})", q.s, q.c); });

    record<b2Transform>(module, "b2Transform")
        .field("p", &b2Transform::p)
        .field("q", &b2Transform::q)
        .method("SetIdentity", &b2Transform::SetIdentity)
        .method("Set", &b2Transform::Set)
        .equality([](Transform a, Transform b) { return a.p == b.p && equalRot(a.q, b.q); });

    const auto advance = [](b2Sweep& sweep, float alpha) {
        // The engine divides by 1 - `alpha0`, so a sweep that has reached 1 cannot advance. From
        // `alpha0` = 0.5, advancing to 0.75 covers (0.75 - 0.5) / (1 - 0.5) = half of what remains
        // between `c0` and `c`.
        require(sweep.alpha0 < 1, "the sweep is at its end");
        sweep.Advance(alpha);
    };
    // `Normalize` brings `a0` into a single turn and shifts `a` by the same amount, so the
    // rotation between them is kept.
    record<b2Sweep>(module, "b2Sweep")
        .field("localCenter", &b2Sweep::localCenter)
        .field("c0", &b2Sweep::c0)
        .field("c", &b2Sweep::c)
        .field("a0", &b2Sweep::a0)
        .field("a", &b2Sweep::a)
        .field("alpha0", &b2Sweep::alpha0)
        .method("GetTransform", &b2Sweep::GetTransform)
        .method("Advance", advance)
        .method("Normalize", &b2Sweep::Normalize)
        .equality([](Sweep a, Sweep b) {
            return a.localCenter == b.localCenter && a.c0 == b.c0 && a.c == b.c && a.a0 == b.a0 && a.a == b.a &&
                   a.alpha0 == b.alpha0;
        });
}

void bindFunctions(lua::Table& module) {
    // The lambdas select the vector forms of functions that the engine also has as templates.
    // These work by component: the minimum of (1, 5) and (3, 2) is (1, 2). `b2NextPowerOfTwo` goes
    // strictly upwards, so 5 gives 8 and 8 gives 16.
    module.function("b2IsValid", b2IsValid)
        .function("b2Dot", dot)
        .function("b2Cross", cross)
        .function("b2Mul", multiply)
        .function("b2MulT", multiplyTransposed)
        .function("b2DistanceSquared", b2DistanceSquared)
        .function("b2Mul22", b2Mul22)
        .function("b2Abs", absolute)
        .function("b2Min", [](Vec2 a, Vec2 b) { return b2Min(a, b); })
        .function("b2Max", [](Vec2 a, Vec2 b) { return b2Max(a, b); })
        .function("b2Clamp", [](Vec2 v, Vec2 low, Vec2 high) { return b2Clamp(v, low, high); })
        .function("b2NextPowerOfTwo", b2NextPowerOfTwo)
        .function("b2IsPowerOfTwo", b2IsPowerOfTwo);
}

void bindSettings(lua::Table& module) {
    // The engine keeps the velocity threshold in each fixture, so this constant is the default of
    // a new fixture definition. A fixture may use another value.
    module.constant("b2_maxManifoldPoints", b2_maxManifoldPoints)
        .constant("b2_maxPolygonVertices", b2_maxPolygonVertices)
        .constant("b2_aabbExtension", b2_aabbExtension)
        .constant("b2_aabbMultiplier", b2_aabbMultiplier)
        .constant("b2_linearSlop", b2_linearSlop)
        .constant("b2_angularSlop", b2_angularSlop)
        .constant("b2_polygonRadius", b2_polygonRadius)
        .constant("b2_maxSubSteps", b2_maxSubSteps)
        .constant("b2_maxTOIContacts", b2_maxTOIContacts)
        .constant("b2_velocityThreshold", b2FixtureDef().restitutionThreshold)
        .constant("b2_maxLinearCorrection", b2_maxLinearCorrection)
        .constant("b2_maxAngularCorrection", b2_maxAngularCorrection)
        .constant("b2_maxTranslation", b2_maxTranslation)
        .constant("b2_maxTranslationSquared", b2_maxTranslationSquared)
        .constant("b2_maxRotation", b2_maxRotation)
        .constant("b2_maxRotationSquared", b2_maxRotationSquared)
        .constant("b2_baumgarte", b2_baumgarte)
        .constant("b2_toiBaugarte", b2_toiBaumgarte) // Scripts know it by this spelling.
        .constant("b2_timeToSleep", b2_timeToSleep)
        .constant("b2_linearSleepTolerance", b2_linearSleepTolerance)
        .constant("b2_angularSleepTolerance", b2_angularSleepTolerance);
}

} // namespace

void bindMath(lua::Table& module) {
    bindVectors(module);
    bindMatrices(module);
    bindMotions(module);
    bindFunctions(module);
    bindSettings(module);
}

} // namespace vosa::physics
