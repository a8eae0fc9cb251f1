#include "content/models/mesh.h"

#include "content/models/model_drawing.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::Mesh;

// The log says which program draws the meshes as the module is first required.
void openMesh(lua_State*, int) {
    content::logModelProgram();
}

int newMesh(lua_State* state) {
    auto made = Mesh::create(luaL_checkstring(state, 1));
    if (!made)
        return raiseError(state, made.error());
    lua::push(state, *made);
    return 1;
}

int meshModel(lua_State* state) {
    auto& node = lua::get<Mesh>(state, 1);
    lua::push(state, std::shared_ptr<scene::Model>(lua::ownerOf(state, 1), &node.model()));
    return 1;
}

// The record of its model file, made once when it is first asked for.
int meshRecord(lua_State* state) {
    lua::pushFields(state, 1, true);
    if (lua_getfield(state, -1, "mesh") == LUA_TNIL) {
        lua_pop(state, 1);
        pushLoadedMesh(state, lua::get<Mesh>(state, 1).mesh);
        lua_pushvalue(state, -1);
        lua_setfield(state, -3, "mesh");
    }
    return 1;
}

constexpr Member kMesh[] = {
    {"texture_id", textureIdOf<Mesh, &Mesh::texture>, kReads, kFree, kGet},
    {"model", meshModel, kReads, kFree, kGet},
    {"mesh", meshRecord, kReads, kFree, kGet},
};

constexpr Member kMeshModule[] = {{"new", newMesh, kReads, kSized}};

} // namespace

void declareMeshClass(lua_State* state) {
    declareNodeClass<Mesh, scene::Node>(state, "mesh", kMesh);
}

const Declaration kMeshModuleDeclaration{"mesh", Declaration::Of::module, kMeshModule, openMesh};

} // namespace vosa::script::types
