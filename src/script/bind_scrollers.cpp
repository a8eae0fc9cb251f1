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
        state_ = state;
        child_ = &child;
        bool lazy = false;
        const auto read = lua::protect(state, [&](lua_State* inner) {
            if (!pushNodeFields(inner, child))
                return;
            const int fields = lua_gettop(inner);
            lua_getfield(inner, fields, "loaded");
            const bool hasLoaded = lua_isboolean(inner, -1);
            loaded = lua_toboolean(inner, -1);
            const bool loads = lua_getfield(inner, fields, "load_content") == LUA_TFUNCTION;
            const bool unloads = lua_getfield(inner, fields, "unload_content") == LUA_TFUNCTION;
            lazy = hasLoaded && loads && (!loaded || unloads);
        });
        if (!read)
            detail::logFailure(state, "load_content", read.error());
        return lazy ? this : nullptr;
    }

    void load_content() override { call("load_content"); }
    void unload_content() override { call("unload_content"); }

private:
    void call(const char* hook) {
        const auto called = lua::protect(state_, [&](lua_State* inner) {
            if (!pushNodeFields(inner, *child_))
                return;
            lua_getfield(inner, -1, hook);
            lua_pushvalue(inner, -3);
            lua_call(inner, 1, 0);
        });
        if (!called)
            detail::logFailure(state_, hook, called.error());
    }

    lua_State* state_ = nullptr;
    scene::Node* child_ = nullptr;
};

// A scroll container of a package's, which also drives the lazy content of the package's own children, writes their
// `distance`, and tells one with an `isinView` hook when it comes into view, as it does the app's own rows.
template <class Base>
class PackageScroller final : public Base {
public:
    PackageScroller(lua_State* state, std::string identifier, Size size) : Base(std::move(identifier), size) {
        lua_pushboolean(state, true);
        anchor_ = lua::Value(state, -1);
        lua_pop(state, 1);
    }

private:
    LazyContent* lazyContentOf(scene::Node& child) override {
        if (LazyContent* own = Base::lazyContentOf(child))
            return own;
        lua_State* state = anchor_.state();
        return state ? script_.of(state, child) : nullptr;
    }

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
            lua::pushNumber(inner, distance);
            lua_setfield(inner, fields, "distance");
            if (lua_getfield(inner, fields, "isinView") != LUA_TFUNCTION ||
                lua_getfield(inner, fields, "inview") != LUA_TBOOLEAN)
                return;
            const bool inview = lua_toboolean(inner, -1);
            const bool near = distance < scene::screenHeight() / 2;
            if (distance > scene::screenHeight() / 2 && inview) {
                lua_pushboolean(inner, false);
                lua_setfield(inner, fields, "inview");
            } else if (near && !inview) {
                lua_pushboolean(inner, true);
                lua_setfield(inner, fields, "inview");
                seen = true;
            }
        });
        if (!noted)
            detail::logFailure(state, "isinView", noted.error());
        if (seen)
            callIsinView(state, child);
    }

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
    ScriptContent script_;
};

template <class T>
void fillScroller(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const Size size{luaL_optnumber(state, 2, scene::screenWidth()),
                        luaL_optnumber(state, 3, scene::screenHeight())};
        lua::push(state, makeAppWidget<PackageScroller<T>>(state, luaL_optstring(state, 1, "scrollable"), size));
        return 1;
    });
}

int contentsize(lua_State* state) {
    pushSize(state, lua::get<Scroller>(state, 1).contentsize);
    return 1;
}

int setContentsize(lua_State* state) {
    auto& list = lua::get<Scroller>(state, 1);
    luaL_checktype(state, 2, LUA_TTABLE);
    lua_getfield(state, 2, "width");
    lua_getfield(state, 2, "height");
    list.contentsize = {luaL_checknumber(state, -2), luaL_checknumber(state, -1)};
    return 0;
}

} // namespace

void bindScrollers(lua_State* state) {
    auto inner = nodeClass<MovingNode, scene::Node>(state, "scrollable_instance");
    inner.field("targetposition", &MovingNode::targetposition);
    plain(inner, "moving", &MovingNode::moving);

    auto scroller = nodeClass<Scroller, scene::Focusable>(state, "scroller");
    scroller.property("contentsize", contentsize, setContentsize).property("instance", [](const Scroller& list) {
        return std::shared_ptr<scene::Node>(list.instance);
    });
    for (const auto& [name, member] : {std::pair{"movespeed", &Scroller::movespeed},
                                       {"movethreshold", &Scroller::movethreshold},
                                       {"swipespeed", &Scroller::swipespeed}})
        plain(scroller, name, member);

    auto list = nodeClass<Scrollable, Scroller>(state, "scrollable");
    for (const auto& [name, member] : {std::pair{"maxspeed", &Scrollable::maxspeed},
                                       {"inertia", &Scrollable::inertia},
                                       {"zeroposition", &Scrollable::zeroposition},
                                       {"itempad", &Scrollable::itempad},
                                       {"loaddistance", &Scrollable::loaddistance},
                                       {"visibledistance", &Scrollable::visibledistance}})
        plain(list, name, member);
    for (const auto& [name, member] : {std::pair{"bounce", &Scrollable::bounce},
                                       {"enforcelimits", &Scrollable::enforcelimits},
                                       {"pointerStealer", &Scrollable::pointerStealer},
                                       {"haxfix", &Scrollable::haxfix},
                                       {"centerslots", &Scrollable::centerslots},
                                       {"autoload", &Scrollable::autoload}})
        plain(list, name, member);
    list.property(
            "unloaddistance", [](const Scrollable& scroll) { return scroll.unloaddistance; },
            [](Scrollable& scroll, std::optional<double> distance) { scroll.unloaddistance = distance; })
        .method("movetox",
                [](Scrollable& scroll, double offset, std::optional<bool> instant) {
                    scroll.movetox(offset, instant.value_or(false) ? Arrival::instant : Arrival::eased);
                })
        .method("movetoy",
                [](Scrollable& scroll, double offset, std::optional<bool> instant) {
                    scroll.movetoy(offset, instant.value_or(false) ? Arrival::instant : Arrival::eased);
                })
        .openMethod("selected", &Scrollable::selected)
        .method("centeronslots", &Scrollable::centeronslots)
        .method("prepare", &Scrollable::prepare)
        .openMethod("intersectsScreen",
                    [](const Scrollable& scroll, const scene::Node& node) { return scroll.intersectsScreen(node); });
    hook(list, "loadMoreContent", &Scrollable::loadMoreContent);
    easingMember(list, "swipefunc", &Scrollable::swipefunc);

    auto masked = nodeClass<MaskedScrollable, Scrollable>(state, "masked_scrollable");
    plain(masked, "activedistance", &MaskedScrollable::activedistance);

    // The older one keeps its children's own steps, and loads nothing.
    nodeClass<PlainScrollable, Scroller>(state, "scrollable_");
    addModule(state, "scrollable_", [](lua::Table& module) {
        module.function("new", [](lua_State* inner) {
            const Size size{luaL_optnumber(inner, 2, scene::screenWidth()),
                            luaL_optnumber(inner, 3, scene::screenHeight())};
            lua::push(inner, scene::make<PlainScrollable>(luaL_optstring(inner, 1, "scrollable"), size));
            return 1;
        });
    });
    addModule(state, "scrollable", fillScroller<Scrollable>);
    addModule(state, "masked_scrollable", fillScroller<MaskedScrollable>);
}

} // namespace vosa::script
