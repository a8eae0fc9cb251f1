/*
 * Gives Lua the class circle and a module of the same name whose function builds one from its
 * arguments.
 */
#include "scene/circle.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

constexpr Member kCircle[] = {
    {"color", recordOf<Circle, &Circle::color>, kReads, kFree, kGet},
    {"color", bound<assignMember<Circle, &Circle::color>>, kOwn, kFree, kSet},
    {"colorAlpha", bound<valueOf<Circle, &Circle::colorAlpha>>, kReads, kFree, kGet},
    {"colorAlpha", bound<assignMember<Circle, &Circle::colorAlpha>>, kOwn, kFree, kSet},
    {"texture_id", textureIdOf<Circle, &Circle::texture>, kReads, kFree, kGet},
};

int newCircle(lua_State* state) {
    const CircleArguments given = circleArguments(state);
    // Argument 6 follows Lua's idea of truth: absent, nil and false mean no inner shadow, while
    // any other value, even 0, asks for one.
    const CircleShadows shadows{.shadow = given.shadow, .innershadow = lua_toboolean(state, 6) != 0};
    // A circle made without a colour is given kMissingGrey here, whereas newCircleOutline passes
    // the missing colour on.
    lua::push(state, make<Circle>(given.identifier, given.size, given.color.value_or(kMissingGrey), shadows));
    return 1;
}

constexpr Member kCircleModule[] = {{"new", newCircle, kReads, kFree}};

} // namespace

void declareCircleClass(lua_State* state) {
    declareNodeClass<Circle, Focusable>(state, "circle", kCircle);
}

const Declaration kCircleModuleDeclaration{"circle", Declaration::Of::module, kCircleModule};

} // namespace vosa::script::types
