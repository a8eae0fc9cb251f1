/*
 * Gives packages a vector of four floats, built and read through the same templates as the
 * two-component one. The fill covers the fourth component too, so `zero` is (0, 0, 0, 0).
 */
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

constexpr Member kVec4[] = {{"cols", vectorColumns<glm::vec4>, kReads, kFree, kGet}};

constexpr Member kVec4Module[] = {
    {"zero", bound<filledVector<glm::vec4, 0>>, kReads, kFree},
    {"one", bound<filledVector<glm::vec4, 1>>, kReads, kFree},
};

} // namespace

void declareVec4Class(lua_State* state) {
    declareClass<glm::vec4>(state, "Vec4", kVec4);
}

const Declaration kVec4ModuleDeclaration{"vec4", Declaration::Of::module, kVec4Module};

} // namespace vosa::script::types
