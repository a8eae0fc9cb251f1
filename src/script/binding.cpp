#include "script/binding.h"

namespace vosa::lua {

Color Stack<Color>::get(lua_State* state, int index) {
    if (lua_type(state, index) == LUA_TSTRING) {
        const auto color = parseColor(lua::get<std::string>(state, index));
        luaL_argcheck(state, color.has_value(), index, "a colour is \"#\" and six hexadecimal digits");
        return *color;
    }
    luaL_checktype(state, index, LUA_TTABLE);
    Color color;
    int position = 1;
    for (auto [name, channel] : {std::pair{"red", &Color::red}, {"green", &Color::green}, {"blue", &Color::blue}}) {
        if (lua_getfield(state, index, name) == LUA_TNIL) {
            lua_pop(state, 1);
            lua_rawgeti(state, index, position);
        }
        color.*channel = luaL_optnumber(state, -1, 0);
        lua_pop(state, 1);
        ++position;
    }
    return color;
}

void Stack<Color>::push(lua_State* state, Color color) {
    lua_createtable(state, 0, 3);
    for (auto [name, channel] : {std::pair{"red", &Color::red}, {"green", &Color::green}, {"blue", &Color::blue}}) {
        pushNumber(state, color.*channel);
        lua_setfield(state, -2, name);
    }
}

Point Stack<Point>::get(lua_State* state, int index) {
    luaL_checktype(state, index, LUA_TTABLE);
    lua_getfield(state, index, "x");
    lua_getfield(state, index, "y");
    const Point point{luaL_optnumber(state, -2, 0), luaL_optnumber(state, -1, 0)};
    lua_pop(state, 2);
    return point;
}

} // namespace vosa::lua

namespace vosa::script {
namespace {

int openModule(lua_State* state) {
    const auto fill = reinterpret_cast<void (*)(lua::Table&)>(lua_touserdata(state, lua_upvalueindex(1)));
    lua_newtable(state);
    lua::Table module(state);
    fill(module);
    return 1;
}

} // namespace

void addModule(lua_State* state, const char* name, void (*fill)(lua::Table& module)) {
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushlightuserdata(state, reinterpret_cast<void*>(fill));
    lua_pushcclosure(state, openModule, 1);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

int detail::readHook(lua_State* state, const char* name) {
    lua::pushFields(state, 1, false);
    if (lua_istable(state, -1))
        lua_getfield(state, -1, name);
    return 1;
}

void detail::keepHook(lua_State* state, const char* name) {
    lua::pushFields(state, 1, true);
    lua_pushvalue(state, 2);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

void pushSize(lua_State* state, Size size) {
    lua_createtable(state, 0, 2);
    lua::pushNumber(state, size.width);
    lua_setfield(state, -2, "width");
    lua::pushNumber(state, size.height);
    lua_setfield(state, -2, "height");
}

bool pushNodeFields(lua_State* state, scene::Node& node) {
    lua::push(state, node.shared());
    lua::pushFields(state, -1, false);
    return lua_istable(state, -1);
}

void detail::logFailure(const std::string& hook, const std::string& error) {
    host::logError("ERROR: in {}: {}", hook, error);
}

int raiseError(lua_State* state, const std::string& message) {
    luaL_traceback(state, state, message.c_str(), 1);
    return lua_error(state);
}

std::shared_ptr<scene::Texture> textureArgument(lua_State* state, int index) {
    return lua::get<std::shared_ptr<scene::Texture>>(state, index);
}

scene::ImageSource imageArgument(lua_State* state, int index) {
    if (const auto* bitmap = static_cast<host::Bitmap*>(lua::toObject(state, index, lua::typeOf<host::Bitmap>)))
        return *bitmap;
    return lua::get<std::string>(state, index);
}

} // namespace vosa::script
