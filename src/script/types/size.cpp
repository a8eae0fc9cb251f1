#include "scene/fbo_object.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

// A side of a node's size record, which for a layer is a side of its texture. The record's owner is the node whose size
// it is.
template <Property SizeProperty::*side>
void setSide(SizeProperty& size, double value) {
    const auto& node = static_cast<const Node&>((size.*side).owner());
    if (dynamic_cast<const FboObject*>(&node) && !isLayerSide(value))
        throw lua::Error(notALayerSide(value));
    size.*side = value;
}

double sizeWidth(SizeProperty& record) {
    return record.width.get();
}
double sizeHeight(SizeProperty& record) {
    return record.height.get();
}

constexpr Member kSize[] = {
    {"width", bound<sizeWidth>, kReads, kFree, kGet},
    {"width", bound<setSide<&SizeProperty::width>>, kOwn, kFree, kSet},
    {"height", bound<sizeHeight>, kReads, kFree, kGet},
    {"height", bound<setSide<&SizeProperty::height>>, kOwn, kFree, kSet},
};

} // namespace

void declareSizeClass(lua_State* state) {
    declareClass<SizeProperty>(state, "size", kSize);
}

} // namespace vosa::script::types
