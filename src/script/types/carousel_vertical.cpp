/*
 * Describes the vertical carousel to Lua, as a class on top of CarouselBase and as a module that
 * makes one. Its moveto takes the Lua state directly, while selected is a widget member that bound
 * wraps.
 */
#include "widgets/containers/carousel_vertical.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

constexpr Member kCarouselVertical[] = {
    {"moveto", moveto<CarouselVertical>, kOwn, kFree, kMethod},
    {"selected", bound<&CarouselVertical::selected>, kReads, kFree, kMethod},
};

constexpr Member kCarouselVerticalModule[] = {{"new", newCarousel<CarouselVertical>, kReads, kFree}};

} // namespace

void declareCarouselVerticalClass(lua_State* state) {
    declareNodeClass<CarouselVertical, CarouselBase>(state, "carousel_vertical", kCarouselVertical);
}

const Declaration kCarouselVerticalModuleDeclaration{"carousel_vertical", Declaration::Of::module,
                                                     kCarouselVerticalModule, openCarousel<CarouselVertical>};

} // namespace vosa::script::types
