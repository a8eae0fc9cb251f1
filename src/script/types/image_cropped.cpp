/*
 * Gives scripts the cropped image node, declared over Quad, with its crop fields to read and
 * write, and an `image_cropped` module whose `new` makes one.
 */
#include "content/images/image_cropped.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using content::ImageCropped;

// Argument 4 is not read: (image, 100, 50, nil, 8) passes 8 as the last value, and a call that
// stops after 50 passes 0. A width or height that is no number raises an error.
int newImageCropped(lua_State* state) {
    lua::push(state, content::makeImageCropped(imageArgument(state, 1),
                                               Size{luaL_checknumber(state, 2), luaL_checknumber(state, 3)},
                                               luaL_optnumber(state, 5, 0)));
    return 1;
}

// Each name stands twice, as an entry holds one function and one kind.
constexpr Member kImageCropped[] = {
    {"cropwidth", bound<valueOf<ImageCropped, &ImageCropped::cropwidth>>, kReads, kFree, kGet},
    {"cropwidth", bound<assignMember<ImageCropped, &ImageCropped::cropwidth>>, kOwn, kFree, kSet},
    {"cropheight", bound<valueOf<ImageCropped, &ImageCropped::cropheight>>, kReads, kFree, kGet},
    {"cropheight", bound<assignMember<ImageCropped, &ImageCropped::cropheight>>, kOwn, kFree, kSet},
    {"cropoffsety", bound<valueOf<ImageCropped, &ImageCropped::cropoffsety>>, kReads, kFree, kGet},
    {"cropoffsety", bound<assignMember<ImageCropped, &ImageCropped::cropoffsety>>, kOwn, kFree, kSet},
};

constexpr Member kImageCroppedModule[] = {{"new", newImageCropped, kReads, kSized}};

} // namespace

void declareImageCroppedClass(lua_State* state) {
    declareNodeClass<ImageCropped, scene::Quad>(state, "image_cropped", kImageCropped);
}

const Declaration kImageCroppedModuleDeclaration{"image_cropped", Declaration::Of::module, kImageCroppedModule};

} // namespace vosa::script::types
