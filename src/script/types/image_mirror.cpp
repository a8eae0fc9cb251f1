/*
 * Declares the mirror node over Image, adding no members, and an `image_mirror` module whose `new`
 * is the `image` maker's template with the mirror as its type.
 */
#include "scene/image.h"
#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

constexpr Member kImageMirrorModule[] = {{"new", newImage<ImageMirror>, kReads, kSized}};

} // namespace

void declareImageMirrorClass(lua_State* state) {
    declareNodeClass<ImageMirror, Image>(state, "image_mirror");
}

const Declaration kImageMirrorModuleDeclaration{"image_mirror", Declaration::Of::module, kImageMirrorModule};

} // namespace vosa::script::types
