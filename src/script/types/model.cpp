/*
 * Gives scripts a read-only view of a model: its position, and a list with the triangle count and
 * vertex buffer name of its meshes. Only a class is declared here, with no module or constructor,
 * so scripts get a model from another object, such as a mesh node's `model`.
 */
#include "scene/gl/model.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

int modelMeshes(lua_State* state) {
    const auto& model = lua::get<scene::Model>(state, 1);
    // The list is built afresh on each read, so changing it in a script does not touch the model.
    lua_createtable(state, static_cast<int>(model.meshes.size()), 0);
    for (std::size_t index = 0; index < model.meshes.size(); ++index) {
        lua_createtable(state, 0, 2);
        lua_pushinteger(state, model.meshes[index].numTriangles);
        lua_setfield(state, -2, "numTriangles");
        // `vbo` is a list of one, so a script reads the first mesh's buffer name as
        // meshes[1].vbo[1].
        lua_createtable(state, 1, 0);
        lua_pushinteger(state, model.meshes[index].vbo.name());
        lua_rawseti(state, -2, 1);
        lua_setfield(state, -2, "vbo");
        lua_rawseti(state, -2, static_cast<lua_Integer>(index + 1));
    }
    return 1;
}

std::vector<double> modelPosition(const scene::Model& model) {
    return {model.position.x, model.position.y, model.position.z};
}

constexpr Member kModel[] = {
    {"position", bound<modelPosition>, kReads, kFree, kGet},
    {"meshes", modelMeshes, kReads, kFree, kGet},
};

} // namespace

void declareModelClass(lua_State* state) {
    declareClass<scene::Model>(state, "model", kModel);
}

} // namespace vosa::script::types
