#include "script/sandbox.h"

#include "script/declaration.h"
#include "script/types/types.h"

#include <lua.hpp>

#include <algorithm>

namespace vosa::script {
namespace {

constexpr luaL_Reg kOpened[] = {{LUA_GNAME, luaopen_base},       {LUA_STRLIBNAME, luaopen_string},
                                {LUA_TABLIBNAME, luaopen_table}, {LUA_MATHLIBNAME, luaopen_math},
                                {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_COLIBNAME, luaopen_coroutine}};

// They reach the file system.
constexpr const char* kRemoved[] = {"dofile", "loadfile"};

// What each library runs differently for a package, each in its file of types/, in the order they are declared.
constexpr const Declaration* kLibraries[] = {
    &types::kGlobalsDeclaration,
    &types::kCoroutineDeclaration,
    &types::kTableDeclaration,
    &types::kStringDeclaration,
};

} // namespace

std::string moduleFile(std::string name) {
    std::ranges::replace(name, '.', '/');
    return name;
}

void openSandbox(lua_State* state) {
    for (const auto& [name, open] : kOpened) {
        luaL_requiref(state, name, open, 1);
        lua_pop(state, 1);
    }
    lua_pushglobaltable(state);
    for (const char* name : kRemoved) {
        lua_pushnil(state);
        lua_setfield(state, -2, name);
    }
    lua_pop(state, 1);
    for (const Declaration* library : kLibraries)
        declareLibrary(state, *library);
}

} // namespace vosa::script
