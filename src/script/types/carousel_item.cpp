/*
 * Gives Lua a read-only view of a carousel item. The table holds getters alone, bound to the
 * widget's own members or, for the child, to a small function that returns a copy of the field.
 */
#include "widgets/containers/carousel_item.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

auto itemChild(const CarouselItem& wrapper) {
    return wrapper.child;
}

constexpr Member kCarouselItem[] = {
    {"child", bound<itemChild>, kReads, kFree, kGet},
    {"index", bound<&CarouselItem::index>, kReads, kFree, kGet},
    {"itemposition", bound<&CarouselItem::itemposition>, kReads, kFree, kGet},
    {"distance", bound<&CarouselItem::distance>, kReads, kFree, kGet},
};

} // namespace

void declareCarouselItemClass(lua_State* state) {
    declareNodeClass<CarouselItem, scene::Focusable>(state, "carousel_item", kCarouselItem);
}

} // namespace vosa::script::types
