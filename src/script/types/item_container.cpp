/*
 * Declares the item container over MovingNode and lets scripts read its `itemaddposition`, with no
 * setter. It declares no module, and so no `new`.
 */
#include "script/types/shared.h"
#include "script/types/types.h"
#include "widgets/containers/carousel.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

auto itemaddposition(const ItemContainer& container) {
    return container.itemaddposition;
}

constexpr Member kItemContainer[] = {{"itemaddposition", bound<itemaddposition>, kReads, kFree, kGet}};

} // namespace

void declareItemContainerClass(lua_State* state) {
    declareNodeClass<ItemContainer, MovingNode>(state, "item_container", kItemContainer);
}

} // namespace vosa::script::types
