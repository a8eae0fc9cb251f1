/*
 * Makes circle outlines for Lua and declares their class on top of Circle, without a member table
 * of its own.
 */
#include "scene/circle.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// Without a colour it is a plain black square.
int newCircleOutline(lua_State* state) {
    const CircleArguments given = circleArguments(state);
    // The colour stays optional, so the constructor can tell a missing one from a given one. Only
    // the shadow is filled in, and innershadow keeps its default.
    lua::push(state, make<CircleOutline>(given.identifier, given.size, given.color, CircleShadows{given.shadow}));
    return 1;
}

constexpr Member kCircleOutlineModule[] = {{"new", newCircleOutline, kReads, kFree}};

} // namespace

void declareCircleOutlineClass(lua_State* state) {
    declareNodeClass<CircleOutline, Circle>(state, "circle_outline");
}

const Declaration kCircleOutlineModuleDeclaration{"circle_outline", Declaration::Of::module, kCircleOutlineModule};

} // namespace vosa::script::types
