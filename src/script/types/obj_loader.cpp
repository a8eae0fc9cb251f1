/*
 * Reads a model file for a script and rebuilds it as plain Lua tables. loadModel gets the mesh
 * from content::loadObj and raises its error if that fails; pushLoadedMesh then builds the result
 * from the inside out. Each push helper leaves one value on top of the stack, which its caller
 * stores in the table below. Texture records are made first and fetched by index, so that equal
 * indices give the same table.
 */
#include "content/models/obj_loader.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script {
namespace {

using content::LoadedMesh;
using content::ModelDefinition;

// Leaves a list of the numbers on the stack. Lua counts from 1, so values[0] goes to position 1.
void pushVector(lua_State* state, std::span<const float> values) {
    lua_createtable(state, static_cast<int>(values.size()), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        lua::pushNumber(state, values[i]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
}

void pushVertex(lua_State* state, const scene::VertexData& corner) {
    lua_createtable(state, 0, 3);
    // The span starts at x and reads on through memory, so the three coordinates must lie next to
    // each other as floats, in order.
    pushVector(state, {&corner.vertex.x, 3});
    lua_setfield(state, -2, "vertex");
    pushVector(state, {&corner.normal.x, 3});
    lua_setfield(state, -2, "normal");
    pushVector(state, {&corner.textureCoordinates.x, 2});
    lua_setfield(state, -2, "texture");
}

// Without a file it pushes nil, and storing nil under a key leaves that key absent. Callers can
// therefore store the result without a check.
void pushTexture(lua_State* state, const std::optional<std::string>& file) {
    if (!file)
        return lua_pushnil(state);
    lua_createtable(state, 0, 2);
    lua_pushliteral(state, "image");
    lua_setfield(state, -2, "type");
    lua_createtable(state, 0, 1);
    lua::push(state, *file);
    lua_setfield(state, -2, "path");
    lua_setfield(state, -2, "file");
}

void pushDefinition(lua_State* state, const ModelDefinition& definition) {
    lua_createtable(state, 0, 2);
    // Meshes hold faces and faces hold corners. While a level is filled its table stays on top,
    // and each store pops the finished child, so -2 is the parent at every depth.
    lua_createtable(state, static_cast<int>(definition.meshes.size()), 0);
    for (std::size_t m = 0; m < definition.meshes.size(); ++m) {
        const auto& faces = definition.meshes[m];
        lua_createtable(state, 0, 1);
        lua_createtable(state, static_cast<int>(faces.size()), 0);
        for (std::size_t f = 0; f < faces.size(); ++f) {
            lua_createtable(state, static_cast<int>(faces[f].size()), 0);
            for (std::size_t c = 0; c < faces[f].size(); ++c) {
                pushVertex(state, faces[f][c]);
                lua_rawseti(state, -2, static_cast<lua_Integer>(c + 1));
            }
            lua_rawseti(state, -2, static_cast<lua_Integer>(f + 1));
        }
        lua_setfield(state, -2, "faces");
        lua_rawseti(state, -2, static_cast<lua_Integer>(m + 1));
    }
    lua_setfield(state, -2, "meshes");
    pushTexture(state, definition.texture);
    lua_setfield(state, -2, "texture");
}

} // namespace

// The record of a model file: both its faces and its indexed form, in which all three vertex buffers are one, and each
// material's texture record one, which its partitions and the model share.
void pushLoadedMesh(lua_State* state, const LoadedMesh& mesh) {
    lua_createtable(state, static_cast<int>(mesh.textures.size()), 0);
    for (std::size_t i = 0; i < mesh.textures.size(); ++i) {
        pushTexture(state, mesh.textures[i]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
    // An absolute index, since the stack grows above this list and a relative one would shift.
    const int records = lua_gettop(state);
    const auto pushRecord = [&](std::optional<std::size_t> texture) {
        // Texture 0 of the model is position 1 of the list. No texture gives nil.
        if (texture)
            lua_rawgeti(state, records, static_cast<lua_Integer>(*texture + 1));
        else
            lua_pushnil(state);
    };

    lua_createtable(state, 0, 8);
    lua_pushliteral(state, "mesh");
    lua_setfield(state, -2, "type");

    lua_createtable(state, 0, 2);
    lua_pushliteral(state, "vnt");
    lua_setfield(state, -2, "layout");
    // Eight numbers for each vertex, in the order of the layout: the vertex with index 2 takes Lua
    // positions 17 to 24.
    std::vector<float> values;
    values.reserve(mesh.vbo.size() * 8);
    for (const scene::VertexData& vertex : mesh.vbo) {
        values.insert(values.end(),
                      {vertex.vertex.x, vertex.vertex.y, vertex.vertex.z, vertex.normal.x, vertex.normal.y,
                       vertex.normal.z, vertex.textureCoordinates.x, vertex.textureCoordinates.y});
    }
    pushVector(state, values);
    lua_setfield(state, -2, "values");
    // The same table goes under three names, so a change made through one shows in the others. The
    // copy on top puts the mesh's table at -3.
    for (const char* name : {"vbo_v", "vbo_n", "vbo_t"}) {
        lua_pushvalue(state, -1);
        lua_setfield(state, -3, name);
    }
    lua_pop(state, 1);

    lua_createtable(state, 0, 1);
    lua_createtable(state, static_cast<int>(mesh.ibo.size()), 0);
    for (std::size_t i = 0; i < mesh.ibo.size(); ++i) {
        // The index is stored as the model has it, from 0 if it does so; only its place in the
        // list is raised by one.
        lua_pushinteger(state, static_cast<lua_Integer>(mesh.ibo[i]));
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_setfield(state, -2, "values");
    lua_setfield(state, -2, "ibo");

    lua_createtable(state, static_cast<int>(mesh.ibo_partitions.size()), 0);
    for (std::size_t i = 0; i < mesh.ibo_partitions.size(); ++i) {
        const auto& partition = mesh.ibo_partitions[i];
        lua_createtable(state, 0, 5);
        lua::push(state, partition.name);
        lua_setfield(state, -2, "name");
        pushRecord(partition.texture);
        lua_setfield(state, -2, "texture");
        lua::push(state, std::string(partition.mode == LoadedMesh::Partition::Mode::quads ? "quads" : "triangles"));
        lua_setfield(state, -2, "mode");
        lua_pushinteger(state, static_cast<lua_Integer>(partition.from));
        lua_setfield(state, -2, "from");
        lua_pushinteger(state, static_cast<lua_Integer>(partition.count));
        lua_setfield(state, -2, "count");
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_setfield(state, -2, "ibo_partitions");

    pushDefinition(state, mesh.model);
    // This replaces the texture that pushDefinition stored, so the model refers to the shared
    // record and not to an equal one of its own.
    pushRecord(mesh.modelTexture);
    lua_setfield(state, -2, "texture");
    lua_setfield(state, -2, "model");
    // Takes the list out from under the result, leaving the mesh alone on top. Records in use live
    // on through the tables that refer to them.
    lua_remove(state, records);
}

namespace types {
namespace {

int loadModel(lua_State* state) {
    const auto loaded = content::loadObj(luaL_checkstring(state, 1));
    if (!loaded)
        return raiseError(state, loaded.error());
    pushLoadedMesh(state, *loaded);
    return 1;
}

// Reading a model file or a model script spends as it goes.
constexpr Member kObjLoader[] = {{"load", loadModel, Access::reads, kSized}};

} // namespace

const Declaration kObjLoaderModuleDeclaration{"obj_loader", Declaration::Of::module, kObjLoader};

} // namespace types
} // namespace vosa::script
