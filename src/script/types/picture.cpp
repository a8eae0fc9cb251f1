/*
 * Gives scripts a picture's two dimensions and a way to draw it into a bitmap.
 */
#include "host/picture.h"

#include "script/types/shared.h"
#include "script/types/types.h"

namespace vosa::script::types {
namespace {

using namespace scene;

void renderToBitmap(const host::Picture& picture, host::Bitmap& bitmap, double x, double y) {
    picture.renderToBitmap(bitmap, x, y);
}

// `renderToBitmap` is marked `kReads` although it takes the bitmap by non-const reference: the
// picture it is called on is const.
constexpr Member kPicture[] = {
    {"getWidth", bound<&host::Picture::getWidth>, kReads, kFree, kMethod},
    {"getHeight", bound<&host::Picture::getHeight>, kReads, kFree, kMethod},
    {"renderToBitmap", bound<renderToBitmap>, kReads, kFree, kMethod},
};

} // namespace

void declarePictureClass(lua_State* state) {
    declareClass<host::Picture>(state, "picture", kPicture);
}

} // namespace vosa::script::types
