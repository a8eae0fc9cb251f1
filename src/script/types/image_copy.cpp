/*
 * Declares the image copy node over ImageRef with no members of its own, and an `image_copy`
 * module whose `new` uses the same template as `image_ref`.
 */
#include "scene/image_ref.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

constexpr Member kImageCopyModule[] = {{"new", bound<newImageView<scene::ImageCopy>>, kReads, kFree}};

} // namespace

void declareImageCopyClass(lua_State* state) {
    declareNodeClass<scene::ImageCopy, scene::ImageRef>(state, "image_copy");
}

const Declaration kImageCopyModuleDeclaration{"image_copy", Declaration::Of::module, kImageCopyModule};

} // namespace vosa::script::types
