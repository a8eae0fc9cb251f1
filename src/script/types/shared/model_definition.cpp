#include "base/rates.h"
#include "lua/state.h"
#include "script/types/shared.h"

// A model definition as a script gives it.
namespace vosa::script {

namespace {

// Three numbers of a list, or of the fields of these names.
template <int count>
glm::vec<count, float> numbers(lua_State* state, int index, const char* field, const char* const (&names)[count]) {
    glm::vec<count, float> values{};
    if (lua_getfield(state, index, field) == LUA_TTABLE) {
        for (int i = 0; i < count; ++i) {
            if (lua_rawgeti(state, -1, i + 1) == LUA_TNIL) {
                lua_pop(state, 1);
                lua_getfield(state, -1, names[i]);
            }
            values[i] = static_cast<float>(luaL_optnumber(state, -1, 0));
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
    return values;
}

// Walks the list at a stack index, with each element on top of the stack. Its length is what it holds, whatever its
// metatable says, since every element makes something in C++.
template <class F>
void eachOf(lua_State* state, int index, const char* what, F&& visit) {
    luaL_argexpected(state, lua_istable(state, index), index, what);
    const auto length = static_cast<lua_Integer>(lua_rawlen(state, index));
    for (lua_Integer i = 1; i <= length; ++i) {
        lua_rawgeti(state, index, i);
        visit();
        lua_pop(state, 1);
    }
}

constexpr const char* kXyz[] = {"x", "y", "z"};
constexpr const char* kUv[] = {"u", "v"};

} // namespace

content::ModelDefinition modelDefinition(lua_State* state, int index) {
    index = lua_absindex(state, index);
    content::ModelDefinition definition;
    if (lua_getfield(state, index, "meshes") != LUA_TTABLE)
        luaL_error(state, "a model definition has a list of meshes");
    const int meshes = lua_gettop(state);
    eachOf(state, meshes, "a mesh", [&] {
        auto& faces = definition.meshes.emplace_back();
        lua_getfield(state, -1, "faces");
        const int list = lua_gettop(state);
        eachOf(state, list, "a list of faces", [&] {
            auto& face = faces.emplace_back();
            const int corners = lua_gettop(state);
            // A definition may name one face many times over, so that a small one is read into a huge model: each
            // corner is spent from the budget as it is read.
            lua::spend(state, rates::kInstructionsPerCorner * static_cast<std::int64_t>(lua_rawlen(state, corners)));
            eachOf(state, corners, "a face", [&] {
                const int corner = lua_gettop(state);
                if (!lua_istable(state, corner))
                    luaL_error(state, "a vertex record is a table");
                face.push_back({numbers(state, corner, "vertex", kXyz), numbers(state, corner, "normal", kXyz),
                                numbers(state, corner, "texture", kUv)});
            });
        });
        lua_pop(state, 1);
    });
    lua_pop(state, 1);
    return definition;
}

} // namespace vosa::script
