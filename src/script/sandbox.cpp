#include "script/sandbox.h"

#include "host/filesystem.h"
#include "host/log.h"
#include "host/runtime.h"
#include "lua/stack.h"
#include "scene/asset_source.h"
#include "script/binding.h"

#include <algorithm>

namespace vosa::script {
namespace {

constexpr luaL_Reg kLibraries[] = {{LUA_GNAME, luaopen_base},       {LUA_STRLIBNAME, luaopen_string},
                                   {LUA_TABLIBNAME, luaopen_table}, {LUA_MATHLIBNAME, luaopen_math},
                                   {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_COLIBNAME, luaopen_coroutine}};

// They reach the file system.
constexpr const char* kRemoved[] = {"dofile", "loadfile"};

// The endings of a module's file, in the order they are tried.
constexpr const char* kEndings[] = {".raw", ".lua"};

// The values, separated by tabs, as one line with no newline. Nil counts, also at the end.
int print(lua_State* state) {
    std::string line;
    for (int index = 1; index <= lua_gettop(state); ++index) {
        if (index > 1)
            line += '\t';
        line += lua::textOf(state, index);
    }
    host::log("{}", line);
    return 0;
}

// Refuses compiled chunks, whatever mode the caller asks for. The environment stays optional.
int loadText(lua_State* state) {
    lua_settop(state, lua_gettop(state) > 3 ? 4 : 3);
    lua_pushliteral(state, "t");
    lua_replace(state, 3);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

struct Found {
    std::string file;
    Result<std::string> text;
};

// The first of the module's files that exists, read; nothing when there is none.
std::optional<Found> findModuleFile(const std::string& name) {
    for (const char* ending : kEndings) {
        std::string file = moduleFile(name) + ending;
        auto text = scene::readAsset(file);
        const bool exists =
            text || (scene::AssetScope::zipfile() ? !text.error().starts_with("The archive has no entry")
                                                  : host::resources(file).exists());
        if (exists)
            return Found{std::move(file), std::move(text)};
    }
    return std::nullopt;
}

// A module is loaded once for each name it is asked for by: from the preload table, or from its file.
int require(lua_State* state) {
    const std::string name = luaL_checkstring(state, 1);
    lua_settop(state, 1);
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    if (lua_getfield(state, 2, name.c_str()) != LUA_TNIL)
        return 1;
    lua_pop(state, 1);

    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    if (lua_getfield(state, -1, name.c_str()) == LUA_TFUNCTION) {
        lua_call(state, 0, 1);
    } else {
        const auto found = findModuleFile(name);
        if (!found) {
            const std::string file = moduleFile(name);
            return luaL_error(
                state, "module '%s' not found:\n\tno field package.preload['%s']\n\tno file '%s%s'\n\tno file '%s%s'",
                name.c_str(), name.c_str(), file.c_str(), kEndings[0], file.c_str(), kEndings[1]);
        }
        if (!found->text) {
            host::log("Failed to read {}", found->file);
            lua_pushboolean(state, false);
            return 1;
        }
        const std::string& text = *found->text;
        if (luaL_loadbufferx(state, text.data(), text.size(), ("=" + found->file).c_str(), "t") != LUA_OK)
            return luaL_error(state, "Loading %s ('%s') failed: %s", name.c_str(), found->file.c_str(),
                              lua_tostring(state, -1));
        lua_call(state, 0, 1);
    }
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_pushboolean(state, true);
    }
    lua_pushvalue(state, -1);
    lua_setfield(state, 2, name.c_str());
    return 1;
}

void pushPoint(lua_State* state, Point point) {
    lua_createtable(state, 0, 2);
    lua::pushNumber(state, point.x);
    lua_setfield(state, -2, "x");
    lua::pushNumber(state, point.y);
    lua_setfield(state, -2, "y");
}

// The globals that follow the layout, which an offscreen layer changes while it renders, and the package archive.
int readGlobal(lua_State* state) {
    const std::string_view name = luaL_checkstring(state, 2);
    const host::Layout& layout = host::layout();
    if (name == "zipfile")
        pushZipfile(state);
    else if (name == "screenWidth")
        lua::pushNumber(state, layout.screenWidth);
    else if (name == "screenHeight")
        lua::pushNumber(state, layout.screenHeight);
    else if (name == "layoutWidth")
        lua::pushNumber(state, layout.layoutWidth);
    else if (name == "layoutHeight")
        lua::pushNumber(state, layout.layoutHeight);
    else if (name == "layoutScale")
        pushPoint(state, layout.layoutScale);
    else if (name == "layoutOffset")
        pushPoint(state, layout.layoutOffset);
    else
        lua_pushnil(state);
    return 1;
}

} // namespace

std::string moduleFile(std::string name) {
    std::ranges::replace(name, '.', '/');
    return name;
}

void openSandbox(lua_State* state) {
    for (const auto& [name, open] : kLibraries) {
        luaL_requiref(state, name, open, 1);
        lua_pop(state, 1);
    }
    lua_pushglobaltable(state);
    for (const char* name : kRemoved) {
        lua_pushnil(state);
        lua_setfield(state, -2, name);
    }
    lua_getfield(state, -1, "load");
    lua_pushcclosure(state, loadText, 1);
    lua_setfield(state, -2, "load");
    lua_pushcfunction(state, print);
    lua_setfield(state, -2, "print");
    lua_pushcfunction(state, require);
    lua_setfield(state, -2, "require");

    lua_newtable(state);
    lua_pushcfunction(state, readGlobal);
    lua_setfield(state, -2, "__index");
    lua_setmetatable(state, -2);
    lua_pop(state, 1);
}

} // namespace vosa::script
