/*
 * Describes the time picker carousel to Lua, as a class on top of CarouselVertical and as a module
 * whose function makes one. The constructor and the module's opener are the templates that the
 * vertical carousel uses too, filled in with this widget's type.
 */
#include "widgets/containers/carousel_timepicker.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

// The hook deactivate_focusable has its setter marked Access::hooks, like carouselmoved of the
// base class, while the setters of the plain fields are marked kOwn.
constexpr Member kCarouselTimepicker[] = {
    {"singleTouch", bound<valueOf<CarouselTimepicker, &CarouselTimepicker::singleTouch>>, kReads, kFree, kGet},
    {"singleTouch", bound<assignMember<CarouselTimepicker, &CarouselTimepicker::singleTouch>>, kOwn, kFree, kSet},
    {"parentPosition", bound<valueOf<CarouselTimepicker, &CarouselTimepicker::parentPosition>>, kReads, kFree, kGet},
    {"parentPosition", bound<assignMember<CarouselTimepicker, &CarouselTimepicker::parentPosition>>, kOwn, kFree, kSet},
    {"deactivate_focusable", hookOf, kReads, kFree, kGet},
    {"deactivate_focusable", setHookOf<CarouselTimepicker, &CarouselTimepicker::deactivate_focusable>, Access::hooks,
     kFree, kSet},
};

constexpr Member kCarouselTimepickerModule[] = {{"new", newCarousel<CarouselTimepicker>, kReads, kFree}};

} // namespace

void declareCarouselTimepickerClass(lua_State* state) {
    declareNodeClass<CarouselTimepicker, CarouselVertical>(state, "carousel_timepicker", kCarouselTimepicker);
}

const Declaration kCarouselTimepickerModuleDeclaration{"carousel_timepicker", Declaration::Of::module,
                                                       kCarouselTimepickerModule, openCarousel<CarouselTimepicker>};

} // namespace vosa::script::types
