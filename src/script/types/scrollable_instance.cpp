/*
 * Lets a package read and set `targetposition` and `moving` of a `MovingNode`, under the class
 * name `scrollable_instance`. The first is read through `recordOf` rather than `valueOf`, but both
 * are set by assigning the whole member.
 */
#include "script/types/shared.h"
#include "script/types/types.h"
#include "widgets/containers/scrollable.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

constexpr Member kInstance[] = {
    {"targetposition", recordOf<MovingNode, &MovingNode::targetposition>, kReads, kFree, kGet},
    {"targetposition", bound<assignMember<MovingNode, &MovingNode::targetposition>>, kOwn, kFree, kSet},
    {"moving", bound<valueOf<MovingNode, &MovingNode::moving>>, kReads, kFree, kGet},
    {"moving", bound<assignMember<MovingNode, &MovingNode::moving>>, kOwn, kFree, kSet},
};

} // namespace

void declareScrollableInstanceClass(lua_State* state) {
    declareNodeClass<MovingNode, scene::Node>(state, "scrollable_instance", kInstance);
}

} // namespace vosa::script::types
