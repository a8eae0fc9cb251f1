/*
 * Lets Lua scripts build scroll containers and reach their members. The member tables pair script
 * names with C++ accessors, and bindScrollers hands them to the declaration helpers together with
 * the modules that hold the constructors. Scrollers built by newScroller are wrapped in
 * PackageScroller, whose two overrides let the base class go first and then look at the child's
 * Lua fields: one offers its hooks as lazy content, the other updates its distance and view state.
 * These overrides and the hooks enter Lua through lua::protect, so a script's error ends up in the
 * log and the scroller carries on.
 */
#include "lua/state.h"
#include "script/binding.h"
#include "widgets/containers/masked_scrollable.h"
#include "widgets/containers/plain_scrollable.h"
#include "widgets/containers/scrollable.h"

namespace vosa::script {
namespace {

using namespace widgets;

// A package's own child of a scroll container, as its fields describe it. Near the centre a child that has
// `load_content` and whose `loaded` is false is loaded; far from it, one that has `unload_content` too and whose
// `loaded` is true is unloaded. Each hook is called as a method, and sets `loaded` itself.
class ScriptContent final : public LazyContent {
public:
    // Itself, made ready for the child, or null when the child's fields ask for neither.
    LazyContent* of(lua_State* state, scene::Node& child) {
        // Kept for call(), whose callers pass only a hook name. They are replaced even when the
        // answer turns out to be null.
        state_ = state;
        child_ = &child;
        bool lazy = false;
        // Reading a field may run a metamethod that raises, so the reads happen inside a protected
        // call and their results leave it through captured variables.
        const auto read = lua::protect(state, [&](lua_State* inner) {
            if (!pushNodeFields(inner, child))
                return;
            const int fields = lua_gettop(inner);
            lua_getfield(inner, fields, "loaded");
            // lua_toboolean also gives false for nil, so the type is checked separately. Without
            // this, a child that never set `loaded` would count as one waiting to be loaded.
            const bool hasLoaded = lua_isboolean(inner, -1);
            loaded = lua_toboolean(inner, -1);
            const bool loads = lua_getfield(inner, fields, "load_content") == LUA_TFUNCTION;
            const bool unloads = lua_getfield(inner, fields, "unload_content") == LUA_TFUNCTION;
            // With `loaded` false, `load_content` is enough; with `loaded` true, `unload_content`
            // must be there as well. So a loaded child that can only load gives null, as there is
            // nothing left to do for it.
            lazy = hasLoaded && loads && (!loaded || unloads);
        });
        // `lazy` is assigned last, so an error in any of the reads leaves it false and the child
        // is treated as having no lazy content.
        if (!read)
            detail::logFailure(state, "load_content", read.error());
        return lazy ? this : nullptr;
    }

    void load_content() override { call("load_content"); }
    void unload_content() override { call("unload_content"); }

private:
    // Runs one hook on the child that the latest of() was given, so of() must come first. The hook
    // is looked up again by name; if it is no longer callable, lua_call raises and the error is
    // logged under the hook's name.
    void call(const char* hook) {
        const auto called = lua::protect(state_, [&](lua_State* inner) {
            if (!pushNodeFields(inner, *child_))
                return;
            lua_getfield(inner, -1, hook);
            // The stack from the top is now the hook, the fields and the value beneath them. That
            // third value, at -3, becomes the hook's self argument.
            lua_pushvalue(inner, -3);
            lua_call(inner, 1, 0);
        });
        if (!called)
            detail::logFailure(state_, hook, called.error());
    }

    // Neither pointer owns anything. Both must stay valid from of() until the last hook call made
    // through the object it returned.
    lua_State* state_ = nullptr;
    scene::Node* child_ = nullptr;
};

// A scroll container of a package's, which also drives the lazy content of the package's own children, writes their
// `distance`, and tells one with an `isinView` hook when it comes into view, as it does the app's own rows.
template <class Base>
class PackageScroller final : public Base {
public:
    PackageScroller(lua_State* state, std::string identifier, Size size) : Base(std::move(identifier), size) {
        // Only the anchor's state() is ever read, so the value itself carries no meaning; it just
        // has to be something other than nil. The pop leaves the stack as it was found.
        lua_pushboolean(state, true);
        anchor_ = lua::Value(state, -1);
        lua_pop(state, 1);
    }

private:
    // Content that the base class recognises wins, and the Lua fields are consulted only when it
    // has none. The script answer is the same script_ object for each child, so a result must be
    // used before the next child is asked about.
    LazyContent* lazyContentOf(scene::Node& child) override {
        if (LazyContent* own = Base::lazyContentOf(child))
            return own;
        lua_State* state = anchor_.state();
        return state ? script_.of(state, child) : nullptr;
    }

    // Works in two protected steps: the first writes `distance` and flips `inview`, the second
    // calls the hook if the child has just come into view.
    void noteDistance(scene::Node& child, widgets::ViewWatcher* watcher, double distance) override {
        Base::noteDistance(child, watcher, distance);
        lua_State* state = anchor_.state();
        if (!state)
            return;
        bool seen = false;
        const auto noted = lua::protect(state, [&](lua_State* inner) {
            if (!pushNodeFields(inner, child))
                return;
            const int fields = lua_gettop(inner);
            // Written before the hook check, so that a child without `isinView` still gets its
            // distance.
            lua::pushNumber(inner, distance);
            lua_setfield(inner, fields, "distance");
            // The child has to supply both a function `isinView` and a boolean `inview`; one whose
            // `inview` is nil is never tracked. When both tests pass, `inview` is on top of the
            // stack for the read below.
            if (lua_getfield(inner, fields, "isinView") != LUA_TFUNCTION ||
                lua_getfield(inner, fields, "inview") != LUA_TBOOLEAN)
                return;
            const bool inview = lua_toboolean(inner, -1);
            const bool near = distance < scene::screenHeight() / 2;
            // Both comparisons are strict, so a child exactly at half the screen height keeps its
            // state. On a screen 768 high, 383 brings it into view, 385 takes it out, and 384
            // changes nothing. Leaving only clears the flag, with no hook call.
            if (distance > scene::screenHeight() / 2 && inview) {
                lua_pushboolean(inner, false);
                lua_setfield(inner, fields, "inview");
            } else if (near && !inview) {
                lua_pushboolean(inner, true);
                lua_setfield(inner, fields, "inview");
                // Set after the field is written, so a failed write does not lead to a hook call.
                seen = true;
            }
        });
        if (!noted)
            detail::logFailure(state, "isinView", noted.error());
        // By now `inview` is already true, so the hook sees the new state. If the hook fails, the
        // flag stays set, and it is not called again until the child has left and come back.
        if (seen)
            callIsinView(state, child);
    }

    // Uses the same stack layout as ScriptContent::call: the value under the fields is passed as
    // self.
    void callIsinView(lua_State* state, scene::Node& child) {
        const auto called = lua::protect(state, [&](lua_State* inner) {
            if (!pushNodeFields(inner, child))
                return;
            lua_getfield(inner, -1, "isinView");
            lua_pushvalue(inner, -3);
            lua_call(inner, 1, 0);
        });
        if (!called)
            detail::logFailure(state, "isinView", called.error());
    }

    lua::Value anchor_; // nil once the package's state is closed
    // One for the whole scroller, pointed at a different child by each of() call.
    ScriptContent script_;
};

// Script arguments are (identifier, width, height). Each may be absent or nil: the name then falls
// back to "scrollable", for the masked kind too, and the size to the screen's. An argument of the
// wrong type raises a Lua error before a node is made.
template <class T>
int newScroller(lua_State* state) {
    const Size size{luaL_optnumber(state, 2, scene::screenWidth()), luaL_optnumber(state, 3, scene::screenHeight())};
    lua::push(state, scene::make<PackageScroller<T>>(state, luaL_optstring(state, 1, "scrollable"), size));
    return 1;
}

// The older one keeps its children's own steps, and loads nothing.
int newPlainScrollable(lua_State* state) {
    // Takes the same arguments as newScroller but makes the node without PackageScroller, so the
    // Lua hooks handled above do not apply to its children.
    const Size size{luaL_optnumber(state, 2, scene::screenWidth()), luaL_optnumber(state, 3, scene::screenHeight())};
    lua::push(state, scene::make<PlainScrollable>(luaL_optstring(state, 1, "scrollable"), size));
    return 1;
}

int contentsize(lua_State* state) {
    pushSize(state, lua::get<Scroller>(state, 1).contentsize);
    return 1;
}

// Expects a table with `width` and `height`, both numbers or strings that convert to them.
int setContentsize(lua_State* state) {
    auto& list = lua::get<Scroller>(state, 1);
    luaL_checktype(state, 2, LUA_TTABLE);
    lua_getfield(state, 2, "width");
    lua_getfield(state, 2, "height");
    // Width was pushed first, so it sits at -2 and height at -1. Both are checked before the
    // assignment, so a missing one raises an error and the old size stays.
    list.contentsize = {luaL_checknumber(state, -2), luaL_checknumber(state, -1)};
    return 0;
}

// Returns a shared pointer, so whoever holds the result keeps the node alive even if the scroller
// goes.
std::shared_ptr<scene::Node> instanceOf(const Scroller& list) {
    return list.instance;
}

// An empty optional is a valid value here and passes through unchanged, as it does in the setter.
std::optional<double> unloaddistance(const Scrollable& scroll) {
    return scroll.unloaddistance;
}

void setUnloaddistance(Scrollable& scroll, std::optional<double> distance) {
    scroll.unloaddistance = distance;
}

// One wrapper for both axes, with the member function chosen at compile time. Leaving out
// `instant` means eased: (200) and (200, false) ease to 200, while (200, true) jumps there.
template <void (Scrollable::*move)(double, Arrival)>
void moveTo(Scrollable& scroll, double offset, std::optional<bool> instant) {
    (scroll.*move)(offset, instant.value_or(false) ? Arrival::instant : Arrival::eased);
}

bool intersectsScreen(const Scrollable& scroll, const scene::Node& node) {
    return scroll.intersectsScreen(node);
}

// A property takes two rows under one name, a kGet and a kSet; a name with only a kGet row has no
// setter here. In these tables getters are marked kReads and plain setters kOwn.
constexpr Member kInstance[] = {
    {"targetposition", recordOf<MovingNode, &MovingNode::targetposition>, kReads, kFree, kGet},
    {"targetposition", bound<assignMember<MovingNode, &MovingNode::targetposition>>, kOwn, kFree, kSet},
    {"moving", bound<valueOf<MovingNode, &MovingNode::moving>>, kReads, kFree, kGet},
    {"moving", bound<assignMember<MovingNode, &MovingNode::moving>>, kOwn, kFree, kSet},
};

// `instance` has no kSet row, so scripts can read it but not replace it through this table.
constexpr Member kScroller[] = {
    {"contentsize", contentsize, kReads, kFree, kGet},
    {"contentsize", setContentsize, kOwn, kFree, kSet},
    {"instance", bound<instanceOf>, kReads, kFree, kGet},
    {"movespeed", bound<valueOf<Scroller, &Scroller::movespeed>>, kReads, kFree, kGet},
    {"movespeed", bound<assignMember<Scroller, &Scroller::movespeed>>, kOwn, kFree, kSet},
    {"movethreshold", bound<valueOf<Scroller, &Scroller::movethreshold>>, kReads, kFree, kGet},
    {"movethreshold", bound<assignMember<Scroller, &Scroller::movethreshold>>, kOwn, kFree, kSet},
    {"swipespeed", bound<valueOf<Scroller, &Scroller::swipespeed>>, kReads, kFree, kGet},
    {"swipespeed", bound<assignMember<Scroller, &Scroller::swipespeed>>, kOwn, kFree, kSet},
};

// Methods that move or rearrange the scroller are marked kOwn, while `selected` and
// `intersectsScreen` only need kReads. Setting `loadMoreContent` stores a script function, so it
// carries Access::hooks instead of kOwn.
constexpr Member kScrollable[] = {
    {"maxspeed", bound<valueOf<Scrollable, &Scrollable::maxspeed>>, kReads, kFree, kGet},
    {"maxspeed", bound<assignMember<Scrollable, &Scrollable::maxspeed>>, kOwn, kFree, kSet},
    {"inertia", bound<valueOf<Scrollable, &Scrollable::inertia>>, kReads, kFree, kGet},
    {"inertia", bound<assignMember<Scrollable, &Scrollable::inertia>>, kOwn, kFree, kSet},
    {"zeroposition", bound<valueOf<Scrollable, &Scrollable::zeroposition>>, kReads, kFree, kGet},
    {"zeroposition", bound<assignMember<Scrollable, &Scrollable::zeroposition>>, kOwn, kFree, kSet},
    {"itempad", bound<valueOf<Scrollable, &Scrollable::itempad>>, kReads, kFree, kGet},
    {"itempad", bound<assignMember<Scrollable, &Scrollable::itempad>>, kOwn, kFree, kSet},
    {"loaddistance", bound<valueOf<Scrollable, &Scrollable::loaddistance>>, kReads, kFree, kGet},
    {"loaddistance", bound<assignMember<Scrollable, &Scrollable::loaddistance>>, kOwn, kFree, kSet},
    {"visibledistance", bound<valueOf<Scrollable, &Scrollable::visibledistance>>, kReads, kFree, kGet},
    {"visibledistance", bound<assignMember<Scrollable, &Scrollable::visibledistance>>, kOwn, kFree, kSet},
    {"bounce", bound<valueOf<Scrollable, &Scrollable::bounce>>, kReads, kFree, kGet},
    {"bounce", bound<assignMember<Scrollable, &Scrollable::bounce>>, kOwn, kFree, kSet},
    {"enforcelimits", bound<valueOf<Scrollable, &Scrollable::enforcelimits>>, kReads, kFree, kGet},
    {"enforcelimits", bound<assignMember<Scrollable, &Scrollable::enforcelimits>>, kOwn, kFree, kSet},
    {"pointerStealer", bound<valueOf<Scrollable, &Scrollable::pointerStealer>>, kReads, kFree, kGet},
    {"pointerStealer", bound<assignMember<Scrollable, &Scrollable::pointerStealer>>, kOwn, kFree, kSet},
    {"haxfix", bound<valueOf<Scrollable, &Scrollable::haxfix>>, kReads, kFree, kGet},
    {"haxfix", bound<assignMember<Scrollable, &Scrollable::haxfix>>, kOwn, kFree, kSet},
    {"centerslots", bound<valueOf<Scrollable, &Scrollable::centerslots>>, kReads, kFree, kGet},
    {"centerslots", bound<assignMember<Scrollable, &Scrollable::centerslots>>, kOwn, kFree, kSet},
    {"autoload", bound<valueOf<Scrollable, &Scrollable::autoload>>, kReads, kFree, kGet},
    {"autoload", bound<assignMember<Scrollable, &Scrollable::autoload>>, kOwn, kFree, kSet},
    {"unloaddistance", bound<unloaddistance>, kReads, kFree, kGet},
    {"unloaddistance", bound<setUnloaddistance>, kOwn, kFree, kSet},
    {"movetox", bound<moveTo<&Scrollable::movetox>>, kOwn, kFree, kMethod},
    {"movetoy", bound<moveTo<&Scrollable::movetoy>>, kOwn, kFree, kMethod},
    {"selected", bound<&Scrollable::selected>, kReads, kFree, kMethod},
    {"centeronslots", bound<&Scrollable::centeronslots>, kOwn, kFree, kMethod},
    {"prepare", bound<&Scrollable::prepare>, kOwn, kFree, kMethod},
    {"intersectsScreen", bound<intersectsScreen>, kReads, kFree, kMethod},
    {"loadMoreContent", hookOf, kReads, kFree, kGet},
    {"loadMoreContent", setHookOf<Scrollable, &Scrollable::loadMoreContent>, Access::hooks, kFree, kSet},
    {"swipefunc", easingOf<Scrollable, &Scrollable::swipefunc>, kReads, kFree, kGet},
    {"swipefunc", setEasingOf<Scrollable, &Scrollable::swipefunc>, kOwn, kFree, kSet},
};

// Holds only what the masked kind adds; the rest comes from its declared base, Scrollable.
constexpr Member kMaskedScrollable[] = {
    {"activedistance", bound<valueOf<MaskedScrollable, &MaskedScrollable::activedistance>>, kReads, kFree, kGet},
    {"activedistance", bound<assignMember<MaskedScrollable, &MaskedScrollable::activedistance>>, kOwn, kFree, kSet},
};

// A scroller of the package's is one of the app's widgets, whose pictures are the app's.
constexpr Member kScrollableModule[] = {{"new", newScroller<Scrollable>, Access::usesAppAssets, kFree}};
constexpr Member kMaskedScrollableModule[] = {{"new", newScroller<MaskedScrollable>, Access::usesAppAssets, kFree}};
// Asks only for kReads, unlike the two constructors above.
constexpr Member kPlainScrollableModule[] = {{"new", newPlainScrollable, kReads, kFree}};

using enum Declaration::Of;
// The trailing underscore matters: `scrollable_` makes a PlainScrollable and `scrollable` a
// Scrollable.
constexpr Declaration kModules[] = {
    {"scrollable_", module, kPlainScrollableModule},
    {"scrollable", module, kScrollableModule},
    {"masked_scrollable", module, kMaskedScrollableModule},
};

} // namespace

// Among these classes a base is declared before those that derive from it: Scroller, then
// Scrollable, then MaskedScrollable. PlainScrollable brings no table of its own and sits directly
// on Scroller, so it has none of the Scrollable members. PackageScroller is not declared here.
void bindScrollers(lua_State* state) {
    declareNodeClass<MovingNode, scene::Node>(state, "scrollable_instance", kInstance);
    declareNodeClass<Scroller, scene::Focusable>(state, "scroller", kScroller);
    declareNodeClass<Scrollable, Scroller>(state, "scrollable", kScrollable);
    declareNodeClass<MaskedScrollable, Scrollable>(state, "masked_scrollable", kMaskedScrollable);
    declareNodeClass<PlainScrollable, Scroller>(state, "scrollable_");
    for (const Declaration& module : kModules)
        declareModule(state, module);
}

} // namespace vosa::script
