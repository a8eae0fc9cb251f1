/*
 * Gives scripts the carousel class on top of CarouselBase, and a module that makes carousels.
 * Children go in through `add`, which wraps each in an item and returns that item, and `getItem`
 * finds items again by number. The settings are plain members, read and written through shared
 * templates.
 */
#include "widgets/containers/carousel.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

int addToCarousel(lua_State* state) {
    auto& carousel = lua::get<Carousel>(state, 1);
    const auto child = lua::get<std::shared_ptr<scene::Node>>(state, 2);
    lua::require(child != nullptr, "a node is needed");
    // It goes below an item of the carousel's holder of its items.
    checkPlacement(state, carousel.childHolder(), *child);
    // The null test and the placement check come before this line, so that a refusal by either
    // leaves the row as it was. Argument 3 chooses the place.
    const auto item = carousel.addAt(childIndexArgument(state, 3, carousel), child);
    // The content is set on the item that addAt returned, so it can only follow the insertion.
    item->lazy = packageItemContent(state, *item);
    lua::push(state, item);
    return 1;
}

// Nothing outside the row.
int getItem(lua_State* state) {
    const auto& carousel = lua::get<Carousel>(state, 1);
    const int number = itemNumber(state, 2, {});
    // Items count from 1: in a row of three, 1 to 3 give an item, while 0 and 4 push a null
    // pointer without asking the carousel.
    lua::push(state, number < 1 || number > carousel.itemCount() ? nullptr : carousel.getItem(number));
    return 1;
}

// `selected` is a method and `selecteditem` a getter, but both call the same function, so a change
// to it shows in both.
constexpr Member kCarousel[] = {
    {"swipespeed", bound<valueOf<Carousel, &Carousel::swipespeed>>, kReads, kFree, kGet},
    {"swipespeed", bound<assignMember<Carousel, &Carousel::swipespeed>>, kOwn, kFree, kSet},
    {"swipefunc", easingOf<Carousel, &Carousel::swipefunc>, kReads, kFree, kGet},
    {"swipefunc", setEasingOf<Carousel, &Carousel::swipefunc>, kOwn, kFree, kSet},
    {"wrap", bound<valueOf<Carousel, &Carousel::wrap>>, kReads, kFree, kGet},
    {"wrap", bound<assignMember<Carousel, &Carousel::wrap>>, kOwn, kFree, kSet},
    {"bounceOnWrap", bound<valueOf<Carousel, &Carousel::bounceOnWrap>>, kReads, kFree, kGet},
    {"bounceOnWrap", bound<assignMember<Carousel, &Carousel::bounceOnWrap>>, kOwn, kFree, kSet},
    {"moveToSelectedItem", bound<valueOf<Carousel, &Carousel::moveToSelectedItem>>, kReads, kFree, kGet},
    {"moveToSelectedItem", bound<assignMember<Carousel, &Carousel::moveToSelectedItem>>, kOwn, kFree, kSet},
    // The carousel must be the package's, and so must the node that it places.
    {"add", addToCarousel, Access::places, kSized, kMethod, Change::change, ownArguments({1})},
    {"moveto", moveto<Carousel>, kOwn, kFree, kMethod},
    {"selected", bound<&Carousel::selected>, kReads, kFree, kMethod},
    {"selecteditem", bound<&Carousel::selected>, kReads, kFree, kGet},
    {"getItem", getItem, kReads, kFree, kMethod},
};

constexpr Member kCarouselModule[] = {{"new", newCarousel<Carousel>, kReads, kFree}};

} // namespace

void declareCarouselClass(lua_State* state) {
    declareNodeClass<Carousel, CarouselBase>(state, "carousel", kCarousel);
}

const Declaration kCarouselModuleDeclaration{"carousel", Declaration::Of::module, kCarouselModule,
                                             openCarousel<Carousel>};

} // namespace vosa::script::types
