#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// A record of a node that the package did not make is frozen as it is read, and refuses every change.
constexpr Member kAxes[] = {
    {"x", bound<numberOf<AxesProperty, &AxesProperty::x>>, kReads, kFree, kGet},
    {"x", bound<setNumberOf<AxesProperty, &AxesProperty::x>>, kOwn, kFree, kSet},
    {"y", bound<numberOf<AxesProperty, &AxesProperty::y>>, kReads, kFree, kGet},
    {"y", bound<setNumberOf<AxesProperty, &AxesProperty::y>>, kOwn, kFree, kSet},
    {"z", bound<numberOf<AxesProperty, &AxesProperty::z>>, kReads, kFree, kGet},
    {"z", bound<setNumberOf<AxesProperty, &AxesProperty::z>>, kOwn, kFree, kSet},
};

} // namespace

void declareAxesClass(lua_State* state) {
    declareClass<AxesProperty>(state, "axes", kAxes);
}

} // namespace vosa::script::types
