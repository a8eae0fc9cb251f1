#include "scene/scene.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

void stealPointers(Scene& scene, Node& node) {
    scene.stealPointers(node);
}
std::shared_ptr<Node> getpointerStealer(const Scene& scene) {
    Node* stealer = scene.getpointerStealer();
    return stealer ? stealer->shared() : nullptr;
}
// A list of the open scenes, the first at 1, as a script counts.
int scenestack(lua_State* state) {
    const auto& scenes = lua::get<Scene>(state, 1).scenestack();
    lua_createtable(state, static_cast<int>(scenes.size()), 0);
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        lua::push(state, scenes[index]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(index) + 1);
    }
    return 1;
}
std::shared_ptr<Camera> sceneCamera(const Scene& scene) {
    return cameraRecord(scene.camera);
}

std::shared_ptr<Scene> sceneInstance() {
    return {std::shared_ptr<void>(), &Scene::instance()};
}

constexpr Member kScene[] = {
    // The user's next gesture goes only to a node of the package's own, not to the app's or another package's.
    {"stealPointers", bound<stealPointers>, kOwn, kFree, kMethod, Change::change, ownArguments({2})},
    {"getpointerStealer", bound<getpointerStealer>, kReads, kFree, kMethod},
    {"scenestack", scenestack, kReads, kFree, kGet},
    {"camera", bound<sceneCamera>, kReads, kFree, kGet},
};

constexpr Member kSceneModule[] = {{"instance", bound<sceneInstance>, kReads, kFree}};

} // namespace

void declareSceneClass(lua_State* state) {
    declareClass<Scene>(state, "scene", kScene);
}

const Declaration kSceneModuleDeclaration{"scene", Declaration::Of::module, kSceneModule};

} // namespace vosa::script::types
