/*
 * Gives scripts the image reference node, declared over Quad, and an `image_ref` module whose
 * `new` makes one.
 */
#include "scene/image_ref.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using scene::ImageRef;

// Both names can be read and written. `blackness` uses one member pointer for both ways, while
// `texture_id` reads `texture` but is written through `setTexture`.
constexpr Member kImageRef[] = {
    {"blackness", bound<numberOf<ImageRef, &ImageRef::blackness>>, kReads, kFree, Kind::getter},
    {"blackness", bound<setNumberOf<ImageRef, &ImageRef::blackness>>, Access::changesOwn, kFree, Kind::setter},
    {"texture_id", textureIdOf<ImageRef, &ImageRef::texture>, kReads, kFree, Kind::getter},
    {"texture_id", setTextureIdOf<ImageRef, &ImageRef::setTexture>, Access::changesOwn, kFree, Kind::setter},
};

constexpr Member kImageRefModule[] = {{"new", bound<newImageView<scene::ImageRef>>, kReads, kFree}};

} // namespace

void declareImageRefClass(lua_State* state) {
    declareNodeClass<ImageRef, scene::Quad>(state, "image_ref", kImageRef);
}

const Declaration kImageRefModuleDeclaration{"image_ref", Declaration::Of::module, kImageRefModule};

} // namespace vosa::script::types
