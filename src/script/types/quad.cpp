/*
 * Declares the quad as a node class over `Node`, with its model matrix as a getter and a module
 * that makes one.
 */
#include "scene/quad.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// Returned by value, so changing the result does not move the quad.
Mat4 quadModelMat4(const Quad& quad) {
    return glCopy(quad.quadModelMatrix());
}

constexpr Member kQuad[] = {{"quadModelMat4", bound<quadModelMat4>, kReads, kFree, kGet}};

// A named array, since a string literal cannot be a template argument of `newNode`.
constexpr char kQuadName[] = "quad";

constexpr Member kQuadModule[] = {{"new", newNode<Quad, kQuadName>, kReads, kFree}};

} // namespace

void declareQuadClass(lua_State* state) {
    declareNodeClass<Quad, Node>(state, "quad", kQuad);
}

const Declaration kQuadModuleDeclaration{"quad", Declaration::Of::module, kQuadModule};

} // namespace vosa::script::types
