/*
 * Gives scripts the image node, declared over Quad, and an `image` module whose `new` makes one.
 * The node adds `texture_id` alone, with a getter and no setter.
 */
#include "scene/image.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

constexpr Member kImage[] = {{"texture_id", textureIdOf<Image, &Image::texture>, kReads, kFree, kGet}};

constexpr Member kImageModule[] = {{"new", newImage<Image>, kReads, kSized}};

} // namespace

void declareImageClass(lua_State* state) {
    declareNodeClass<Image, Quad>(state, "image", kImage);
}

const Declaration kImageModuleDeclaration{"image", Declaration::Of::module, kImageModule};

} // namespace vosa::script::types
