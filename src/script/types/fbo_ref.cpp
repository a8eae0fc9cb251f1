/*
 * Lets Lua scripts create an `FboRef` from an existing `FboObject` and read its texture, adjust
 * its `blackness` and hook `objkilled`. The class is registered on top of `Focusable`.
 */
#include "scene/fbo_ref.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using scene::FboRef;

// Takes the layer by reference, so one must exist before a ref to it can be made.
std::shared_ptr<scene::FboRef> newFboRef(scene::FboObject& layer) {
    return scene::make<scene::FboRef>(layer);
}

constexpr Member kFboRef[] = {
    {"blackness", bound<numberOf<FboRef, &FboRef::blackness>>, kReads, kFree, Kind::getter},
    {"blackness", bound<setNumberOf<FboRef, &FboRef::blackness>>, Access::changesOwn, kFree, Kind::setter},
    {"texture_id", textureIdOf<FboRef, &FboRef::texture>, kReads, kFree, Kind::getter},
    {"objkilled", hookOf, kReads, kFree, Kind::getter},
    {"objkilled", setHookOf<FboRef, &FboRef::objkilled>, kHooks, kFree, Kind::setter},
};

constexpr Member kFboRefModule[] = {{"new", bound<newFboRef>, kReads, kFree}};

} // namespace

void declareFboRefClass(lua_State* state) {
    declareNodeClass<FboRef, scene::Focusable>(state, "fbo_ref", kFboRef);
}

const Declaration kFboRefModuleDeclaration{"fbo_ref", Declaration::Of::module, kFboRefModule};

} // namespace vosa::script::types
