/*
 * Describes the class carousel_base to Lua through a table of members, which
 * declareCarouselBaseClass registers on top of scene::Focusable. Plain fields share the generic
 * valueOf and assignMember wrappers, while transitions, the content size and the hook have
 * functions that work on the Lua stack themselves. The carouselmoved hook lives in two places that
 * must change together: a C++ callback on the widget, which calls the Lua function, and the value
 * that detail::keepHook stores under the same name for scripts to read back.
 */
#include "lua/protect.h"
#include "script/types/shared.h"
#include "script/types/types.h"
#include "widgets/containers/carousel.h"

namespace vosa::script::types {
namespace {

using namespace widgets;

int setTransition(lua_State* state) {
    lua::get<CarouselBase>(state, 1).setTransition(transitionArgument(state, 2));
    return 0;
}

int transition(lua_State* state) {
    pushTransition(state, lua::get<CarouselBase>(state, 1).transition());
    return 1;
}

// The return type is spelled out, so the field goes out as a pointer to scene::Node, while
// itemcontainer below keeps its field's own type through auto.
std::shared_ptr<scene::Node> instanceOf(const CarouselBase& row) {
    return row.instance;
}

auto itemcontainer(const CarouselBase& row) {
    return row.itemcontainer;
}

int contentsize(lua_State* state) {
    pushSize(state, lua::get<CarouselBase>(state, 1).contentsize);
    return 1;
}

int carouselmoved(lua_State* state) {
    return detail::readHook(state, "carouselmoved");
}

// Called as a plain function of the item's number, not as a method.
int setCarouselmoved(lua_State* state) {
    auto& row = lua::get<CarouselBase>(state, 1);
    // Nil clears the hook. Anything else that is not a function raises a Lua error here, before
    // the old callback is touched, so a refused assignment leaves the previous hook in place.
    if (!lua_isnil(state, 2))
        luaL_checktype(state, 2, LUA_TFUNCTION);
    row.carouselmoved = nullptr;
    if (!lua_isnil(state, 2)) {
        // The closure owns a lua::Value made from stack index 2, because that stack slot is gone
        // once this setter returns.
        row.carouselmoved = [function = lua::Value(state, 2)](int item) {
            const auto called = function.call([item](lua_State* inner) {
                lua_pushinteger(inner, item);
                return 1;
            });
            // A failed call comes back as a value and is only logged, so the code that reported
            // the move carries on.
            if (!called)
                detail::logFailure(function.state(), "carouselmoved", called.error());
        };
    }
    // Runs for nil as well, so that clearing the callback also clears what a script reads back.
    detail::keepHook(state, "carouselmoved");
    return 0;
}

// A name needs a kGet and a kSet entry to be both readable and assignable. The transition has only
// the first, and is changed through the method setTransition instead.
constexpr Member kCarouselBase[] = {
    {"itemsize", bound<valueOf<CarouselBase, &CarouselBase::itemsize>>, kReads, kFree, kGet},
    {"itemsize", bound<assignMember<CarouselBase, &CarouselBase::itemsize>>, kOwn, kFree, kSet},
    {"movespeed", bound<valueOf<CarouselBase, &CarouselBase::movespeed>>, kReads, kFree, kGet},
    {"movespeed", bound<assignMember<CarouselBase, &CarouselBase::movespeed>>, kOwn, kFree, kSet},
    {"movethreshold", bound<valueOf<CarouselBase, &CarouselBase::movethreshold>>, kReads, kFree, kGet},
    {"movethreshold", bound<assignMember<CarouselBase, &CarouselBase::movethreshold>>, kOwn, kFree, kSet},
    {"inertia", bound<valueOf<CarouselBase, &CarouselBase::inertia>>, kReads, kFree, kGet},
    {"inertia", bound<assignMember<CarouselBase, &CarouselBase::inertia>>, kOwn, kFree, kSet},
    {"unload_distance", bound<valueOf<CarouselBase, &CarouselBase::unload_distance>>, kReads, kFree, kGet},
    {"unload_distance", bound<assignMember<CarouselBase, &CarouselBase::unload_distance>>, kOwn, kFree, kSet},
    {"alwaysmove", bound<valueOf<CarouselBase, &CarouselBase::alwaysmove>>, kReads, kFree, kGet},
    {"alwaysmove", bound<assignMember<CarouselBase, &CarouselBase::alwaysmove>>, kOwn, kFree, kSet},
    {"nevermove", bound<valueOf<CarouselBase, &CarouselBase::nevermove>>, kReads, kFree, kGet},
    {"nevermove", bound<assignMember<CarouselBase, &CarouselBase::nevermove>>, kOwn, kFree, kSet},
    {"setTransition", setTransition, kOwn, kFree, kMethod},
    {"transition", transition, kReads, kFree, kGet},
    {"prepare", bound<&CarouselBase::prepare>, kOwn, kFree, kMethod},
    {"instance", bound<instanceOf>, kReads, kFree, kGet},
    {"itemcontainer", bound<itemcontainer>, kReads, kFree, kGet},
    {"contentsize", contentsize, kReads, kFree, kGet},
    {"carouselmoved", carouselmoved, kReads, kFree, kGet},
    {"carouselmoved", setCarouselmoved, Access::hooks, kFree, kSet},
};

} // namespace

void declareCarouselBaseClass(lua_State* state) {
    declareNodeClass<CarouselBase, scene::Focusable>(state, "carousel_base", kCarouselBase);
}

} // namespace vosa::script::types
