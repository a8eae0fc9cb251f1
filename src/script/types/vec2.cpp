/*
 * Gives packages a vector of two floats: `zero` and `one` make one filled with that number, and
 * `cols` reads it through the same template that the four-component vector uses.
 */
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using Vec2 = glm::vec2;

constexpr Member kVec2[] = {{"cols", vectorColumns<Vec2>, kReads, kFree, kGet}};

constexpr Member kVec2Module[] = {
    {"zero", bound<filledVector<Vec2, 0>>, kReads, kFree},
    {"one", bound<filledVector<Vec2, 1>>, kReads, kFree},
};

} // namespace

void declareVec2Class(lua_State* state) {
    declareClass<Vec2>(state, "Vec2", kVec2);
}

const Declaration kVec2ModuleDeclaration{"vec2", Declaration::Of::module, kVec2Module};

} // namespace vosa::script::types
