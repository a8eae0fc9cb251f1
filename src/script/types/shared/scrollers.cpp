#include "lua/protect.h"
#include "script/types/shared.h"
#include "widgets/containers/masked_scrollable.h"
#include "widgets/containers/scrollable.h"

// The scroll containers of a package.
namespace vosa::script {

namespace types {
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

} // namespace

template <class T>
int newScroller(lua_State* state) {
    const Size size{luaL_optnumber(state, 2, scene::screenWidth()), luaL_optnumber(state, 3, scene::screenHeight())};
    lua::push(state, scene::make<PackageScroller<T>>(state, luaL_optstring(state, 1, "scrollable"), size));
    return 1;
}

template int newScroller<Scrollable>(lua_State* state);
template int newScroller<MaskedScrollable>(lua_State* state);

} // namespace types

} // namespace vosa::script
