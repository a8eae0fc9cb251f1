#include "content/video/mesh_video.h"

#include "content/models/model_drawing.h"
#include "lua/state.h"
#include "scene/asset_source.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::MeshVideo;
using content::ModelDefinition;

constexpr const char* kScriptSuffix = ".lua";
constexpr const char* kModelChunk = "=mesh2:source:"; // the name that a model script's errors go by

// The model script of a video-textured mesh: the package's entry of that name, or else the app's module.
void pushModelScript(lua_State* state, const std::string& source) {
    if (scene::Archive* zipfile = scene::AssetScope::zipfile().get()) {
        const auto text = zipfile->readAll(source + kScriptSuffix);
        if (!text)
            luaL_error(state, "%s", text.error().c_str());
        if (lua::loadChunk(state, *text, (kModelChunk + source).c_str()) != LUA_OK)
            lua_error(state);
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
    content::modelProgram();
    scene::checkGlError("mesh_video attribs");
    pushModelScript(state, source);
    scene::checkGlError("mesh_video modeldata");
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

constexpr Member kMeshVideo[] = {
    {"projectionView", bound<projectionView>, Access::reads, kFree, Kind::getter},
    {"projectionView", bound<setProjectionView>, Access::changesOwn, kFree, Kind::setter},
    {"nearPlane", bound<valueOf<MeshVideo, &MeshVideo::nearPlane>>, Access::reads, kFree, Kind::getter},
    {"nearPlane", bound<assignMember<MeshVideo, &MeshVideo::nearPlane>>, Access::changesOwn, kFree, Kind::setter},
    {"modelView", bound<modelView>, Access::reads, kFree, Kind::getter},
    {"childView", bound<childView>, Access::reads, kFree, Kind::getter},
};

constexpr Member kMeshVideoModule[] = {{"new", newMeshVideo, Access::reads, kSized}};

} // namespace

void declareMeshVideoClass(lua_State* state) {
    declareNodeClass<MeshVideo, scene::Node>(state, "mesh_video", kMeshVideo);
}

const Declaration kMeshVideoModuleDeclaration{"mesh_video", Declaration::Of::module, kMeshVideoModule, openMeshVideo};

} // namespace vosa::script::types
