/*
 * Turns model data into Lua tables and back, and declares the modules and the node class through
 * which scripts reach it. A model file loaded by `loadModel` leaves as the nested tables of
 * `pushLoadedMesh`, whose `model` field has the shape that `modelDefinition` reads. Going the
 * other way, `newMeshVideo` runs a model script, reads the table it returns into a
 * `ModelDefinition`, and makes the mesh from that and a texture file. The push functions each
 * leave one value on the stack, and the reading helpers leave its height as they found it; the
 * fixed indexes between them rely on that.
 */
#include "base/rates.h"
#include "content/models/model_drawing.h"
#include "content/models/obj_loader.h"
#include "content/video/mesh_video.h"
#include "lua/state.h"
#include "scene/asset_source.h"
#include "script/binding.h"

namespace vosa::script {
namespace {

using content::LoadedMesh;
using content::MeshVideo;
using content::ModelDefinition;

constexpr const char* kScriptSuffix = ".lua";
constexpr const char* kModelChunk = "=mesh2:source:"; // the name that a model script's errors go by

// Three numbers of a list, or of the fields of these names.
template <int count>
glm::vec<count, float> numbers(lua_State* state, int index, const char* field, const char* const (&names)[count]) {
    // Starts at zero, so a field that is missing or is not a table gives zeros instead of an
    // error.
    glm::vec<count, float> values{};
    if (lua_getfield(state, index, field) == LUA_TTABLE) {
        for (int i = 0; i < count; ++i) {
            // Position comes first and name second, for each number by itself. With the names x, y
            // and z, `{0.5, y = 2}` reads 0.5 by position, then 2 by name since position 2 is nil,
            // then 0 since neither form has a third. A value that is present but is no number
            // raises a Lua error.
            if (lua_rawgeti(state, -1, i + 1) == LUA_TNIL) {
                lua_pop(state, 1);
                // With the nil popped, the list is on top again, which is why -1 names it here.
                lua_getfield(state, -1, names[i]);
            }
            values[i] = static_cast<float>(luaL_optnumber(state, -1, 0));
            lua_pop(state, 1);
        }
    }
    // `lua_getfield` pushes a value even where the field is missing, so this pop belongs to both
    // outcomes.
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
        // `visit` must leave the stack as high as it found it: the pop after it takes one value,
        // which has to be the element.
        visit();
        lua_pop(state, 1);
    }
}

constexpr const char* kXyz[] = {"x", "y", "z"};
constexpr const char* kUv[] = {"u", "v"};

void pushVector(lua_State* state, std::span<const float> values) {
    lua_createtable(state, static_cast<int>(values.size()), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        lua::pushNumber(state, values[i]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
}

void pushVertex(lua_State* state, const scene::VertexData& corner) {
    lua_createtable(state, 0, 3);
    // Reads the components as consecutive floats starting at x, so this depends on x, y and z
    // lying next to each other in the vector type.
    pushVector(state, {&corner.vertex.x, 3});
    lua_setfield(state, -2, "vertex");
    pushVector(state, {&corner.normal.x, 3});
    lua_setfield(state, -2, "normal");
    pushVector(state, {&corner.textureCoordinates.x, 2});
    lua_setfield(state, -2, "texture");
}

// Pushes one value in either case, so that callers can store it without a check. A file "a.png"
// becomes `{type = "image", file = {path = "a.png"}}`, and no file becomes nil.
void pushTexture(lua_State* state, const std::optional<std::string>& file) {
    if (!file)
        return lua_pushnil(state);
    lua_createtable(state, 0, 2);
    lua_pushliteral(state, "image");
    lua_setfield(state, -2, "type");
    lua_createtable(state, 0, 1);
    lua::push(state, *file);
    // The first of these two calls fills the inner table, and the second moves that table into the
    // outer one, which is left on top.
    lua_setfield(state, -2, "path");
    lua_setfield(state, -2, "file");
}

// The nesting is meshes, then faces, then corners: the second corner of the first face of the
// first mesh is `meshes[1].faces[1][2]`. Each table is stored in its parent once it is filled,
// which brings the parent back to the top for the next one.
void pushDefinition(lua_State* state, const ModelDefinition& definition) {
    lua_createtable(state, 0, 2);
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
    // An absolute index, since `pushRecord` is called with different numbers of values above the
    // list.
    const int records = lua_gettop(state);
    const auto pushRecord = [&](std::optional<std::size_t> texture) {
        // Texture indexes count from 0 and the Lua list from 1, so texture 0 is record 1. Storing
        // the same table wherever it is asked for is what makes the record shared. A texture
        // without a file has nil in the list, and comes out as nil here too.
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
    std::vector<float> values;
    // Eight floats for each vertex: three of position, three of normal and two of texture
    // coordinates, in the order that the "vnt" layout names. In the Lua list the first vertex
    // takes 1 to 8 and the second begins at 9.
    values.reserve(mesh.vbo.size() * 8);
    for (const scene::VertexData& vertex : mesh.vbo) {
        values.insert(values.end(),
                      {vertex.vertex.x, vertex.vertex.y, vertex.vertex.z, vertex.normal.x, vertex.normal.y,
                       vertex.normal.z, vertex.textureCoordinates.x, vertex.textureCoordinates.y});
    }
    pushVector(state, values);
    lua_setfield(state, -2, "values");
    for (const char* name : {"vbo_v", "vbo_n", "vbo_t"}) {
        // Copies the reference, not the table, so a change made through one of the three names
        // shows under the others. With the copy on top, the mesh record is at -3.
        lua_pushvalue(state, -1);
        lua_setfield(state, -3, name);
    }
    lua_pop(state, 1);

    lua_createtable(state, 0, 1);
    lua_createtable(state, static_cast<int>(mesh.ibo.size()), 0);
    for (std::size_t i = 0; i < mesh.ibo.size(); ++i) {
        // Stored as the mesh has them, with no 1 added, although their places in the Lua list
        // count from 1. The same holds for `from` in the partitions below.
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
    // Replaces the separate texture table that `pushDefinition` has just made with the shared
    // record. Where the model has no texture, the nil clears the field.
    pushRecord(mesh.modelTexture);
    lua_setfield(state, -2, "texture");
    lua_setfield(state, -2, "model");
    // The list of records lies beneath the result and has to go, so that the mesh record is the
    // one value added to the stack.
    lua_remove(state, records);
}

namespace {

int loadModel(lua_State* state) {
    const auto loaded = content::loadObj(luaL_checkstring(state, 1));
    if (!loaded)
        return raiseError(state, loaded.error());
    pushLoadedMesh(state, *loaded);
    return 1;
}

// The model script of a video-textured mesh: the package's entry of that name, or else the app's module.
void pushModelScript(lua_State* state, const std::string& source) {
    // An open archive decides alone: if the entry cannot be read, the error is raised and
    // `require` is not tried.
    if (scene::Archive* zipfile = scene::AssetScope::zipfile().get()) {
        const auto text = zipfile->readAll(source + kScriptSuffix);
        if (!text)
            luaL_error(state, "%s", text.error().c_str());
        // The leading "=" of the chunk name makes Lua show the rest as it stands, so errors in the
        // entry "cube.lua" go by "mesh2:source:cube".
        if (lua::loadChunk(state, *text, (kModelChunk + source).c_str()) != LUA_OK)
            lua_error(state);
        // Nothing here keeps the result, so an archive's script is read and run again for each
        // mesh made from it.
        lua_call(state, 0, 1);
        return;
    }
    lua_getglobal(state, "require");
    lua::push(state, source);
    lua_call(state, 1, 1);
}

int newMeshVideo(lua_State* state) {
    const std::string source = luaL_checkstring(state, 1);
    const std::string textureFile = luaL_checkstring(state, 2);
    // Called for its effect alone, ahead of the first check, so that a GL error left by this step
    // is labelled apart from one that appears while the model script runs.
    content::modelProgram();
    scene::checkGlError("mesh_video attribs");
    pushModelScript(state, source);
    scene::checkGlError("mesh_video modeldata");
    // The script's result is on top of the stack, so `lua_gettop` is its index.
    const ModelDefinition definition = modelDefinition(state, lua_gettop(state));
    auto made = MeshVideo::create(source, definition, textureFile);
    if (!made)
        return luaL_error(state, "%s", made.error().c_str());
    lua::push(state, *made);
    return 1;
}

// The log says which program draws the meshes as the module is first required.
void openMeshVideo(lua_State*, int) {
    content::logModelProgram();
}

// Empty as long as no matrix has been set, which keeps an unset projection distinct from an
// identity one.
std::optional<scene::Mat4> projectionView(const MeshVideo& mesh) {
    return mesh.projectionView ? std::optional(scene::Mat4(*mesh.projectionView)) : std::nullopt;
}

void setProjectionView(MeshVideo& mesh, const scene::Mat4& matrix) {
    mesh.projectionView = scene::Matrix(matrix);
}

// What it was last drawn with, and what a mesh of its kind below it starts from.
std::optional<scene::Mat4> modelView(const MeshVideo& mesh) {
    return mesh.modelView() ? std::optional(scene::Mat4(*mesh.modelView())) : std::nullopt;
}

scene::Mat4 childView(const MeshVideo& mesh) {
    return scene::Mat4(mesh.childView());
}

// A name listed twice has a getter and a setter; `modelView` and `childView` have a getter alone,
// so scripts can read them but not assign them.
constexpr Member kMeshVideo[] = {
    {"projectionView", bound<projectionView>, Access::reads, kFree, Kind::getter},
    {"projectionView", bound<setProjectionView>, Access::changesOwn, kFree, Kind::setter},
    {"nearPlane", bound<valueOf<MeshVideo, &MeshVideo::nearPlane>>, Access::reads, kFree, Kind::getter},
    {"nearPlane", bound<assignMember<MeshVideo, &MeshVideo::nearPlane>>, Access::changesOwn, kFree, Kind::setter},
    {"modelView", bound<modelView>, Access::reads, kFree, Kind::getter},
    {"childView", bound<childView>, Access::reads, kFree, Kind::getter},
};

// Reading a model file or a model script spends as it goes.
constexpr Member kObjLoader[] = {{"load", loadModel, Access::reads, kSized}};
constexpr Member kMeshVideoModule[] = {{"new", newMeshVideo, Access::reads, kSized}};

constexpr Declaration kModules[] = {
    {"obj_loader", Declaration::Of::module, kObjLoader},
    {"mesh_video", Declaration::Of::module, kMeshVideoModule, openMeshVideo},
};

} // namespace

// Reads only `meshes`; a `texture` field, such as `pushDefinition` writes, is passed over.
// `{meshes = {{faces = {{a, b, c}}}}}` gives one mesh with one face of three corners. An empty
// list is accepted at each level, while a value of the wrong type raises a Lua error.
ModelDefinition modelDefinition(lua_State* state, int index) {
    index = lua_absindex(state, index);
    ModelDefinition definition;
    if (lua_getfield(state, index, "meshes") != LUA_TTABLE)
        luaL_error(state, "a model definition has a list of meshes");
    const int meshes = lua_gettop(state);
    eachOf(state, meshes, "a mesh", [&] {
        // The reference stays good through the inner walk, because `definition.meshes` next grows
        // when the following mesh is visited.
        auto& faces = definition.meshes.emplace_back();
        lua_getfield(state, -1, "faces");
        const int list = lua_gettop(state);
        eachOf(state, list, "a list of faces", [&] {
            auto& face = faces.emplace_back();
            const int corners = lua_gettop(state);
            // A definition may name one face many times over, so that a small one is read into a huge model: each
            // corner is spent from the budget as it is read.
            lua::spend(state, rates::kInstructionsPerCorner * static_cast<std::int64_t>(lua_rawlen(state, corners)));
            // The charge just made goes by the same raw length as this walk and is paid before the
            // first corner is stored. A face of three corners that is listed 1000 times is charged
            // as 3000 corners.
            eachOf(state, corners, "a face", [&] {
                const int corner = lua_gettop(state);
                if (!lua_istable(state, corner))
                    luaL_error(state, "a vertex record is a table");
                // A vertex record may leave out any of the three fields, which then read as zeros.
                // Only two texture coordinates are taken, so a third in the list is ignored.
                face.push_back({numbers(state, corner, "vertex", kXyz), numbers(state, corner, "normal", kXyz),
                                numbers(state, corner, "texture", kUv)});
            });
        });
        // Takes off the list of faces, so that the mesh is on top again as `eachOf` expects.
        lua_pop(state, 1);
    });
    lua_pop(state, 1);
    return definition;
}

void bindModels(lua_State* state) {
    declareNodeClass<MeshVideo, scene::Node>(state, "mesh_video", kMeshVideo);
    declareObjParser(state);
    for (const Declaration& module : kModules)
        declareModule(state, module);
}

} // namespace vosa::script
