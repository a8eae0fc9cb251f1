/*
 * Lets Lua scripts create an `FboObject` and work with it. The module's `new` builds one from an
 * identifier and a size, and the member table maps each script name to a small adapter or straight
 * to a field. `declareFboObjectClass` registers that table with `Quad` as the base.
 */
#include "scene/fbo_object.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

void bypassFbo(FboObject& layer, bool bypass) {
    layer.bypassFbo(bypass);
}
// The layer is argument 1 and the size is read from index 2, the same index that `newFboObject`
// uses.
int resizeLayer(lua_State* state) {
    const Size size = layerSizeArgument(state, 2);
    lua::get<FboObject>(state, 1).resize(size.width, size.height);
    return 0;
}
// Gives the bare tick count, so changing the duration type of the field would change the number
// that scripts read.
double updateInterval(const FboObject& layer) {
    return static_cast<double>(layer.updateInterval.count());
}
int setUpdateInterval(lua_State* state) {
    lua::get<FboObject>(state, 1).updateInterval = lua::checkDuration(state, 2);
    return 0;
}
// Returns a shared pointer instead of the reference, so whoever holds the result shares ownership
// of the container.
std::shared_ptr<Node> objectContainer(const FboObject& layer) {
    return layer.objectContainer().shared();
}

// C++ sets no order for evaluating the two arguments, so neither reader may rely on the other
// having run.
int newFboObject(lua_State* state) {
    lua::push(state, make<FboObject>(identifierArgument(state, 1, "fbo_object"), layerSizeArgument(state, 2)));
    return 1;
}

// A name that can be read and assigned needs two rows, one `kGet` and one `kSet`; `texture_id` and
// `objectContainer` have no setter row.
constexpr Member kFboObject[] = {
    {"texture_id", textureIdOf<FboObject, &FboObject::texture>, kReads, kFree, kGet},
    {"updateFbo", bound<&FboObject::updateFbo>, kOwn, kFree, kMethod},
    {"bypassFbo", bound<bypassFbo>, kOwn, kFree, kMethod},
    {"resize", resizeLayer, kOwn, kFree, kMethod},
    {"updateInterval", bound<updateInterval>, kReads, kFree, kGet},
    {"updateInterval", setUpdateInterval, kOwn, kFree, kSet},
    {"objectContainer", bound<objectContainer>, kReads, kFree, kGet},
    {"objkilled", hookOf, kReads, kFree, kGet},
    {"objkilled", setHookOf<FboObject, &FboObject::objkilled>, kHooks, kFree, kSet},
    {"dobypassFbo", bound<valueOf<FboObject, &FboObject::dobypassFbo>>, kReads, kFree, kGet},
    {"dobypassFbo", bound<assignMember<FboObject, &FboObject::dobypassFbo>>, kOwn, kFree, kSet},
    {"fboUpdatesDisabled", bound<valueOf<FboObject, &FboObject::fboUpdatesDisabled>>, kReads, kFree, kGet},
    {"fboUpdatesDisabled", bound<assignMember<FboObject, &FboObject::fboUpdatesDisabled>>, kOwn, kFree, kSet},
    {"overrideFboUpdateDisable", bound<valueOf<FboObject, &FboObject::overrideFboUpdateDisable>>, kReads, kFree, kGet},
    {"overrideFboUpdateDisable", bound<assignMember<FboObject, &FboObject::overrideFboUpdateDisable>>, kOwn, kFree,
     kSet},
};

constexpr Member kFboObjectModule[] = {{"new", newFboObject, kReads, kFree}};

} // namespace

void declareFboObjectClass(lua_State* state) {
    declareNodeClass<FboObject, Quad>(state, "fbo_object", kFboObject);
}

const Declaration kFboObjectModuleDeclaration{"fbo_object", Declaration::Of::module, kFboObjectModule};

} // namespace vosa::script::types
