#include "data/files/json_file.h"
#include "script/binding.h"
#include "widgets/containers/scrollable.h"
#include "widgets/containers/sprite.h"
#include "widgets/controls/button.h"
#include "widgets/controls/circle_button.h"
#include "widgets/controls/loading.h"

#include <nlohmann/json.hpp>

namespace vosa::script {
namespace {

using namespace widgets;

// A JSON document as plain tables. Whole numbers come out as integers.
// The reader of documents takes none that nests deeper than a few score levels, so that this stays well within the C
// stack; Lua's stack grows as it goes.
void pushJson(lua_State* state, const nlohmann::json& json) {
    luaL_checkstack(state, 3, "the JSON document nests too deep");
    switch (json.type()) {
    case nlohmann::json::value_t::object:
        lua_createtable(state, 0, static_cast<int>(json.size()));
        for (const auto& [key, value] : json.items()) {
            pushJson(state, value);
            lua_setfield(state, -2, key.c_str());
        }
        break;
    case nlohmann::json::value_t::array:
        lua_createtable(state, static_cast<int>(json.size()), 0);
        for (std::size_t index = 0; index < json.size(); ++index) {
            pushJson(state, json[index]);
            lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
        }
        break;
    case nlohmann::json::value_t::string: lua::push(state, json.get<std::string>()); break;
    case nlohmann::json::value_t::boolean: lua_pushboolean(state, json.get<bool>()); break;
    case nlohmann::json::value_t::number_integer: lua_pushinteger(state, json.get<lua_Integer>()); break;
    // One beyond the integers' range becomes a float, as Lua reads such a literal.
    case nlohmann::json::value_t::number_unsigned:
        if (const auto whole = json.get<std::uint64_t>(); whole <= static_cast<std::uint64_t>(LUA_MAXINTEGER))
            lua_pushinteger(state, static_cast<lua_Integer>(whole));
        else
            lua_pushnumber(state, static_cast<lua_Number>(whole));
        break;
    case nlohmann::json::value_t::number_float: lua::pushNumber(state, json.get<double>()); break;
    default: lua_pushnil(state);
    }
}

void fillButton(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        if (const auto* image = static_cast<scene::Image*>(lua::toObject(state, 1, lua::typeOf<scene::Image>)))
            lua::push(state, scene::make<Button>(*image));
        else
            lua::push(state, scene::make<Button>(imageArgument(state, 1)));
        return 1;
    });
}

void fillCircleButton(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        CircleButton::Options options{.identifier = luaL_optstring(state, 1, "circle_button"),
                                      .diameter = luaL_optnumber(state, 2, 110)};
        if (!lua_isnoneornil(state, 4))
            options.color = lua::get<Color>(state, 4);
        if (lua_isstring(state, 5))
            options.label = lua_tostring(state, 5);
        lua::push(state, scene::make<CircleButton>(options));
        return 1;
    });
}

void fillSprite(lua::Table& module) {
    // The sheet is cut into at least one column and one row, and at most as many cells as a sheet of the app's has
    // many times over: each is a node of its own.
    module.function("newSheet", [](lua_State* state) {
        constexpr lua_Integer kMostCells = 4096;
        const auto cells = [state](int index) {
            return lua_isnoneornil(state, index) ? 1 : lua::checked<int>(state, index, {1, kMostCells});
        };
        const int columns = cells(2);
        const int rows = cells(3);
        if (columns * rows > kMostCells)
            return luaL_error(state, "a sheet of %d by %d cells has more than the %d it may have", columns, rows,
                              static_cast<int>(kMostCells));
        lua::push(state, scene::make<Sprite>(lua::get<std::string>(state, 1), columns, rows));
        return 1;
    });
}

void fillScrollable(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        const Size size{luaL_optnumber(state, 2, scene::screenWidth()),
                        luaL_optnumber(state, 3, scene::screenHeight())};
        lua::push(state, scene::make<Scrollable>(luaL_optstring(state, 1, "scrollable"), size));
        return 1;
    });
}

void fillLoading(lua::Table& module) {
    module.function("new", [](lua_State* state) {
        Loading::Options options{.text = luaL_optstring(state, 1, "Loading")};
        options.start = lua_isnoneornil(state, 2) || lua_toboolean(state, 2);
        options.withbg = lua_isnoneornil(state, 3) || lua_toboolean(state, 3);
        lua::push(state, scene::make<Loading>(options));
        return 1;
    });
}

// Reads the document from the package that is being built, or else from the assets. Nil for one that is missing or
// not JSON.
void fillJsonFile(lua::Table& module) {
    module.function("read", [](lua_State* state) {
        pushJson(state, data::JsonFile::open(luaL_checkstring(state, 1)).json);
        return 1;
    });
}

} // namespace

void bindWidgets(lua_State* state) {
    nodeClass<Button, scene::Focusable>(state, "button");
    nodeClass<CircleButton, scene::Circle>(state, "circle_button").method("newText", &CircleButton::newText);
    nodeClass<Sprite, scene::Focusable>(state, "sprite")
        .method("start", &Sprite::start)
        .method("stop", &Sprite::stop)
        .method("restart", &Sprite::restart);
    auto scroller = nodeClass<Scroller, scene::Focusable>(state, "scroller");
    scroller.property(
        "contentsize",
        [](lua_State* inner) {
            const Size size = lua::get<Scroller>(inner, 1).contentsize;
            lua_createtable(inner, 0, 2);
            lua::pushNumber(inner, size.width);
            lua_setfield(inner, -2, "width");
            lua::pushNumber(inner, size.height);
            lua_setfield(inner, -2, "height");
            return 1;
        },
        [](lua_State* inner) {
            auto& list = lua::get<Scroller>(inner, 1);
            luaL_checktype(inner, 2, LUA_TTABLE);
            lua_getfield(inner, 2, "width");
            lua_getfield(inner, 2, "height");
            list.contentsize = {luaL_checknumber(inner, -2), luaL_checknumber(inner, -1)};
            return 0;
        });
    nodeClass<Scrollable, Scroller>(state, "scrollable");
    nodeClass<Loading, scene::Node>(state, "loading");

    addModule(state, "button", fillButton);
    addModule(state, "circle_button", fillCircleButton);
    addModule(state, "sprite", fillSprite);
    addModule(state, "scrollable", fillScrollable);
    addModule(state, "loading", fillLoading);
    addModule(state, "jsonfile", fillJsonFile);
}

} // namespace vosa::script
